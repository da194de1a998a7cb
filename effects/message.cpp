/*
 * Keeps the floating texts in one shared list that owns them; each message removes itself during
 * updateAll once it is too high or fully faded, and releaseAll empties the list at once.
 */
#include "effects/message.h"

#include <algorithm>
#include <memory>

#include "platform/platform.h"

ObjectList<TMessage> TMessage::messageList;

TMessage::TMessage(std::string text, int red, int green, int blue, int x, int y)
    : text(std::move(text)), red(red), green(green), blue(blue), x(x), y(y) {}

void TMessage::Create(std::string text, int red, int green, int blue, int x, int y) {
    messageList.add(std::make_unique<TMessage>(std::move(text), red, green, blue, x, y));
}

void TMessage::updateAll() {
    messageList.forEach([](TMessage& message) { message.update(); });
}

void TMessage::scrollAll() {
    messageList.forEach([](TMessage& message) { message.scroll(); });
}

void TMessage::drawAll() {
    messageList.forEach([](TMessage& message) { message.draw(); });
}

void TMessage::releaseAll() {
    messageList.clear();
}

void TMessage::update() {
    y -= RISE_PER_STEP;
    // Whichever limit comes first ends the message: one created at y = 100 goes at its 121st
    // update, with y at -21, long before the fade would end it after about 200.
    if (y < TOP_LIMIT) messageList.remove(this);
    alpha -= FADE_PER_STEP;
    if (alpha < 0) messageList.remove(this);
}

void TMessage::scroll() {
    x -= DRIFT_PER_STEP;
}

void TMessage::draw() const {
    const DrawingStateGuard kept(DrawingStateGuard::COLOUR | DrawingStateGuard::OPACITY);
    Graphics::setColor(red, green, blue);
    Graphics::setAlpha(std::min(alpha, 1.0f));
    Graphics::drawText(text, x, y);
}

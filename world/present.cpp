/*
 * Runs dropped presents from creation to scoring. Create puts each one in presentList, which the
 * static calls walk to move, scroll and draw them. An ending found by update goes through remove
 * for its message and to TPlayerState for the score. init must load the pictures before drawAll
 * can show them.
 */
#include "world/present.h"

#include <memory>
#include <string>

#include "effects/message.h"
#include "platform/platform.h"
#include "world/house.h"
#include "world/player_state.h"

std::array<Picture, TPresent::IMAGECOUNT> TPresent::presentImages;
ObjectList<TPresent> TPresent::presentList;

namespace {
struct Outcome {
    const char* text;
    int red, green, blue;
};

// Indexed by how the present left the game.
constexpr Outcome OUTCOMES[] = {
    {"-10s", 255, 0, 0},  // missed
    {"+20s", 0, 255, 0},  // good chimney
    {"-30s", 255, 0, 0},  // bad-kids chimney
};
}  // namespace

TPresent::TPresent(int x, int y) : imagenr(Random::rand(0, IMAGECOUNT - 1)), x(x), y(y) {}

void TPresent::init() {
    for (int k = 1; k <= IMAGECOUNT; ++k) {
        // File numbers start at 1, array slots at 0.
        presentImages[k - 1] = Picture::load("media/present" + std::to_string(k) + ".png");
    }
}

void TPresent::Create(int x, int y) {
    presentList.add(std::make_unique<TPresent>(x, y));
}

void TPresent::updateAll() {
    presentList.forEach([](TPresent& present) { present.update(); });
}

void TPresent::scrollAll() {
    presentList.forEach([](TPresent& present) { present.scroll(); });
}

void TPresent::drawAll() {
    presentList.forEach([](TPresent& present) { present.draw(); });
}

void TPresent::releaseAll() {
    presentList.clear();
    presentImages = {};
}

void TPresent::update() {
    yspeed += GRAVITY;
    x = static_cast<int>(x + xspeed);
    // The cast drops the fraction but yspeed keeps it: from y 120, the sixth step has speed 1.1772
    // and gives 121.
    y = static_cast<int>(y + yspeed);
    if (y > BOTTOM_LIMIT) {
        remove(MISSED);
        TPlayerState::present_fail();
    }
    THouse::houseList.forEach([this](const THouse& house) {
        if (!isInChimneyOf(house)) return;
        if (house.badkids == 0) {
            remove(GOOD_CHIMNEY);
            TPlayerState::present_hit();
        } else {
            remove(BAD_CHIMNEY);
            TPlayerState::present_badhit();
        }
    });
}

bool TPresent::isInChimneyOf(const THouse& house) const {
    const int openingLeft = house.x + house.chimneyX;
    const int openingTop = house.y + house.chimneyY;
    // With openingLeft 100 and chimneywidth 60, x must be 76 to 134, which puts the present's
    // middle strictly between the chimney's edges.
    return x > openingLeft - HALF_WIDTH && x < openingLeft + house.chimneywidth - HALF_WIDTH &&
           y > openingTop - CHIMNEY_DEPTH && y < openingTop + CHIMNEY_DEPTH;
}

void TPresent::scroll() {
    // Undoes the xspeed that update adds, so x holds only if both run equally often.
    x -= THouse::SCROLL_PER_STEP;
}

void TPresent::draw() const {
    Graphics::drawImage(presentImages[imagenr], static_cast<float>(x), static_cast<float>(y));
}

void TPresent::remove(int kind) {
    // Other kinds have no entry in OUTCOMES, so they end the present without a message.
    if (kind >= MISSED && kind <= BAD_CHIMNEY) {
        const Outcome& outcome = OUTCOMES[kind];
        TMessage::Create(outcome.text, outcome.red, outcome.green, outcome.blue, x, y);
    }
    presentList.remove(this);
}

/*
 * Holds the window for as long as the screen lives and fixes the order in which a step moves the
 * world and then paints it. The constructor publishes the screen in a global, through which
 * startGameOver() reaches it without being handed a reference. From there stopGame() runs its own
 * loop of ticks and leaves by exception.
 */
#include "shell/screen.h"

#include <string>

#include "effects/message.h"
#include "effects/snowflake.h"
#include "platform/platform.h"
#include "world/argue.h"
#include "world/house.h"
#include "world/player_state.h"
#include "world/present.h"

TScreen* gameScreen = nullptr;

void startGameOver() {
    gameScreen->stopGame();
}

namespace {
constexpr const char* TITLE = "Schlittenpost";
constexpr int YELLOW[] = {255, 255, 0};
constexpr int GAME_OVER_X = 400;
constexpr int GAME_OVER_Y = 400;
constexpr int SCORE_LINE_Y = 420;
}  // namespace

TScreen::TScreen(TickTimer& frameTimer)
    : background(Picture::load("media/background.png")), frameTimer_(frameTimer) {
    // Loaded before the window opens, because the destructor, which closes the window, does not
    // run if this constructor throws.
    const Picture icon = Picture::load("media/icon.png");
    Graphics::openWindow(TITLE, Scene::WIDTH, Scene::HEIGHT);
    Graphics::setIcon(icon);
    Graphics::setColor(255, 255, 255);  // objects that tint put white back
    gameScreen = this;
    TMessage::Create("Geschenke abwerfen mit Space!", YELLOW[0], YELLOW[1], YELLOW[2], 500, 325);
    TMessage::Create("Viel Spass!", YELLOW[0], YELLOW[1], YELLOW[2], 550, 345);
}

TScreen::~TScreen() {
    gameScreen = nullptr;
    Graphics::closeWindow();
}

void TScreen::update(int flag) {
    const bool play = flag == PLAY;
    if (play) sleigh.update();
    if (play) TPresent::updateAll();
    THouse::updateAll();
    TMessage::updateAll();
    TArgue::updateAll();
    TSnowflake::updateAll();
    if (play) TPlayerState::update();
    if (play) scroll();
    draw();
}

void TScreen::scroll() {
    TPresent::scrollAll();
    THouse::scrollAll();
    TMessage::scrollAll();
    TArgue::scrollAll();
}

void TScreen::draw() {
    // Later drawing covers earlier drawing, so the order of these calls is the order of the
    // layers.
    Graphics::cls();
    Graphics::drawImageRect(background, 0, 0, Scene::WIDTH, Scene::HEIGHT);
    TPlayerState::draw();
    TPresent::drawAll();
    THouse::drawAll();  // over the presents, so a present vanishes down the chimney
    sleigh.draw();
    TMessage::drawAll();
    TArgue::drawAll();
    TSnowflake::drawAll();  // snow over everything
    Graphics::flip();
}

void TScreen::stopGame() {
    TMessage::Create("Game over", YELLOW[0], YELLOW[1], YELLOW[2], GAME_OVER_X, GAME_OVER_Y);
    TMessage::Create("Deine Punkte: " + std::to_string(TPlayerState::score), YELLOW[0], YELLOW[1],
                     YELLOW[2], GAME_OVER_X, SCORE_LINE_Y);
    // Waits for the whole message list, so intro texts still showing count too. GAME_OVER keeps
    // play-only updates out of these steps.
    do {
        frameTimer_.wait();
        update(GAME_OVER);
    } while (!TMessage::messageList.empty());
    // Unwinds the step that was interrupted; Program::step() turns it into status 0.
    throw ProgramEnd{0};
}

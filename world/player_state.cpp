/*
 * Keeps the score and the remaining play time in static fields and turns them into the HUD texts.
 * Outcomes of presents change these values, update drains the time step by step, and reset puts
 * both back to their start.
 */
#include "world/player_state.h"

#include <cmath>

#include "platform/platform.h"

int TPlayerState::score = 0;
float TPlayerState::timeLeft = TPlayerState::START_TIME;

namespace {
constexpr int HUD_X = 10;
constexpr int SCORE_Y = 10;
constexpr int TIME_Y = 30;

void loseTime(int seconds) {
    TPlayerState::timeLeft -= static_cast<float>(seconds);
    // With 25 seconds left, a loss of 30 gives 0, not -5; the game over waits for the next update.
    if (TPlayerState::timeLeft < 0) TPlayerState::timeLeft = 0;
}
}  // namespace

void TPlayerState::present_hit() {
    score += SCOREFORHIT;
    timeLeft += static_cast<float>(TIMEFORHIT);  // no upper limit: a good player plays on
}

void TPlayerState::present_fail() {
    loseTime(TIMEFORFAIL);
}

void TPlayerState::present_badhit() {
    loseTime(TIMEFORBADHIT);
}

void TPlayerState::update() {
    timeLeft -= SECONDS_PER_STEP;
    if (!(timeLeft > 0)) startGameOver();
}

void TPlayerState::draw() {
    Graphics::drawText(scoreText(), HUD_X, SCORE_Y);
    Graphics::drawText(timeText(), HUD_X, TIME_Y);
}

void TPlayerState::reset() {
    score = 0;
    timeLeft = START_TIME;
}

std::string TPlayerState::scoreText() {
    return "Punkte: " + std::to_string(score);
}

std::string TPlayerState::timeText() {
    // 59.2 becomes 60 and shows as 1:00; 0.3 still shows as 0:01.
    const int t = static_cast<int>(std::ceil(timeLeft));
    const int minutes = static_cast<int>(std::floor(t / 60.0));
    const int seconds = t % 60;
    return "Zeit: " + std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") +
           std::to_string(seconds);
}

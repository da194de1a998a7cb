#pragma once

#include <string>

#include "scene/scene.h"

// The rules of scoring and play time, and the two HUD lines in the top-left corner. Presents
// report each outcome here; when the play time is used up the game over begins.
class TPlayerState {
   public:
    static constexpr int SCOREFORHIT = 100;
    static constexpr int TIMEFORHIT = 20;
    static constexpr int TIMEFORFAIL = 10;
    static constexpr int TIMEFORBADHIT = 30;
    static constexpr float START_TIME = 80.0f;

    static int score;
    static float timeLeft;  // seconds

    static void present_hit();
    static void present_fail();
    static void present_badhit();
    // Counts one step of play time down; starts the game over when none is left.
    static void update();
    static void draw();
    static void reset();

    static std::string scoreText();
    // "Zeit: m:ss", the time rounded up to whole seconds.
    static std::string timeText();

   private:
    static constexpr float SECONDS_PER_STEP = 1.0f / Scene::STEPS_PER_SECOND;
};

// The game screen's game over (gameScreen->stopGame()), which the player state starts when the
// play time is used up; never returns. The shell defines it beside the screen
// (shell/screen.cpp), so that the world needs to know no more of the shell than this.
[[noreturn]] void startGameOver();

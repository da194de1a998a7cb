#pragma once

#include "platform/platform.h"
#include "scene/scene.h"
#include "world/sleigh.h"

// Ends the program from deep inside a game step: the game over never returns to the step that
// began it. The program's loop catches it and exits with the status.
struct ProgramEnd {
    int status;
};

// The one game screen: owns the window and the order of everything in a game step, and runs the
// game over that ends the program.
class TScreen {
   public:
    static constexpr int PLAY = 0;
    static constexpr int GAME_OVER = 1;

    Picture background;
    TSleigh sleigh;

    // Loads the background and the sleigh, opens the window and posts the intro texts.
    explicit TScreen(TickTimer& frameTimer);
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // One game step; flag PLAY, or GAME_OVER, in which the sleigh, the presents, the play time
    // and the scrolling stand still.
    void update(int flag);
    void scroll();
    void draw();
    // Shows the score and steps the game over until every text has faded; throws ProgramEnd.
    [[noreturn]] void stopGame();

   private:
    TickTimer& frameTimer_;
};

// The one game screen while it exists.
extern TScreen* gameScreen;

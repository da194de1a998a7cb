#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/platform.h"
#include "shell/screen.h"

// The program: start-up in its fixed order, then one game step per tick of a 40 Hz timer until
// the player quits or the game over ends. Constructing it starts the game; destroying it
// releases everything.
class Program {
   public:
    // Throws PictureError when a picture cannot be used, DisplayError when no window opens.
    Program(Clock& clock, std::uint64_t seed);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the frame loop to the end; returns the exit status.
    int run();

    // One pass of the frame loop: wait for the tick, look at Escape, step the game, look at the
    // close request. Returns the exit status once the program has ended.
    std::optional<int> step();

    TScreen& screen() { return *gameScreen_; }

   private:
    TickTimer frameTimer_;
    std::unique_ptr<TScreen> gameScreen_;
};

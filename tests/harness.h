#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/drawing/graphics.h"
#include "platform/testing.h"
#include "platform/time/clock.h"
#include "shell/program.h"

// Time that passes only when someone sleeps: a timer on it never really waits. A program on it
// sleeps once a step, in its wait for the next tick, so a test can look at the world (or press
// keys) at each sleep, the game over's steps included. A game over that never ends fails the
// test instead of hanging it.
class FakeClock final : public Clock {
   public:
    // Far more sleeps than any one step of the program takes (a game over is 201 steps).
    static constexpr int SLEEPS_PER_STEP_LIMIT = 100000;

    static constexpr std::uint64_t START_MS = 1000;

    std::uint64_t milliseconds() override { return now; }
    void sleep(std::uint32_t ms) override {
        now += ms;
        ++sleeps;
        if (++sleepsThisStep_ > SLEEPS_PER_STEP_LIMIT) {
            throw std::runtime_error("the program never ended");
        }
        if (onSleep) onSleep();
    }
    void stepBegins() { sleepsThisStep_ = 0; }

    std::uint64_t now = START_MS;
    int sleeps = 0;
    std::function<void()> onSleep;

   private:
    int sleepsThisStep_ = 0;
};

// Space as the keyboard gives it to the game: held down (a first press, not a repeat) and let go.
void holdSpace();
void releaseSpace();

// Makes media/ of the source tree reachable as the game expects it, beside the current folder.
void enterSourceTree();

// Enters the source tree and sends drawing to `target`; returns `clock` for the Program about to
// start on it.
Clock& prepareGame(Clock& clock, PlatformTesting::Target target);

// The whole game with no window and no waiting: a fixed seed, keys pressed by the test, and the
// world read back through the kinds' lists. The game over runs inside a single step; the clock's
// sleeps are where a test sees it from.
class HeadlessGame {
   public:
    explicit HeadlessGame(std::uint64_t seed = 1,
                          PlatformTesting::Target target = PlatformTesting::Target::NONE);

    std::optional<int> step();
    // Steps until the program ends or the limit is reached; returns how many steps ran.
    int runUntilEnd(int stepLimit, std::optional<int>* status = nullptr);
    // Space held and let go before the next step looks, as a player's quick tap.
    static void pressSpace();

    FakeClock clock;
    Program program;
};

#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/testing.h"
#include "shell/program.h"

// Time that passes only when someone sleeps: a timer on it never really waits.
class FakeClock final : public Clock {
   public:
    std::uint64_t milliseconds() override { return now; }
    void sleep(std::uint32_t ms) override {
        now += ms;
        ++sleeps;
    }

    std::uint64_t now = 1000;
    int sleeps = 0;
};

// Makes media/ of the source tree reachable as the game expects it, beside the current folder.
void enterSourceTree();

// The whole game with no window and no waiting: a fixed seed, keys pressed by the test, and the
// world read back through the kinds' lists.
class HeadlessGame {
   public:
    explicit HeadlessGame(std::uint64_t seed = 1,
                          PlatformTesting::Target target = PlatformTesting::Target::NONE);

    std::optional<int> step();
    // Steps until the program ends or the limit is reached; returns how many steps ran.
    int runUntilEnd(int stepLimit, std::optional<int>* status = nullptr);
    void pressSpace();

    FakeClock clock;
    Program program;
};

#pragma once

#include <cstdint>

// Milliseconds and sleeping, behind an interface so the tick timer and the frame pacer can be
// tested against a fake clock.
class Clock {
   public:
    virtual ~Clock() = default;
    virtual std::uint64_t milliseconds() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;

    // Finer time for pacing: a wait measured in whole milliseconds ends up to a millisecond late.
    // A clock that only has milliseconds gives them here in microseconds.
    virtual std::uint64_t microseconds() { return milliseconds() * 1000; }
    virtual void sleepMicroseconds(std::uint64_t microseconds) {
        sleep(static_cast<std::uint32_t>((microseconds + 999) / 1000));
    }

    // The real clock: monotonic time since its first use, sleeping in the operating system.
    static Clock& system();

    // The wall clock's milliseconds, which differ from run to run (seeds the random generator).
    static std::uint64_t wallMilliseconds();
};

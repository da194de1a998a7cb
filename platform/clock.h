#pragma once

#include <cstdint>

// Milliseconds and sleeping, behind an interface so the tick timer and the frame pacer can be
// tested against a fake clock.
class Clock {
   public:
    virtual ~Clock() = default;
    virtual std::uint64_t milliseconds() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;

    // The real clock: milliseconds since SDL started, sleeping in the operating system.
    static Clock& system();

    // The wall clock's milliseconds, which differ from run to run (seeds the random generator).
    static std::uint64_t wallMilliseconds();
};

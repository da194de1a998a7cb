#pragma once

#include <cstdint>
#include <functional>

#include "platform/time/clock.h"

// A periodic timer: ticks every period from the moment it is started. A wait returns once at least
// one tick has passed since the previous wait returned; ticks missed during a slow step are not
// made up, so a slow machine runs the game slower rather than skipping steps.
class TickTimer {
   public:
    // whileWaiting runs before every sleep, so window events are handled while the game waits.
    TickTimer(Clock& clock, std::function<void()> whileWaiting = {});

    void start(int ticksPerSecond);
    void wait();

   private:
    Clock& clock_;
    std::function<void()> whileWaiting_;
    std::uint64_t startUs_ = 0;
    std::uint32_t periodMs_ = 0;
    std::uint64_t periodUs_ = 0;
    std::uint64_t lastTickSeen_ = 0;
};

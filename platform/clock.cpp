#include "platform/clock.h"

#include <SDL.h>

#include <chrono>

namespace {
class SystemClock final : public Clock {
   public:
    std::uint64_t milliseconds() override { return SDL_GetTicks64(); }
    void sleep(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};
}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

std::uint64_t Clock::wallMilliseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

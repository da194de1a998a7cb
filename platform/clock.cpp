/*
 * Supplies the real clock. Milliseconds are SDL's tick count while microseconds come from the
 * standard monotonic clock, so the two readings count from different zero points and cannot be
 * mixed in one calculation.
 */
#include "platform/clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {
class SystemClock final : public Clock {
   public:
    std::uint64_t milliseconds() override { return SDL_GetTicks64(); }
    void sleep(std::uint32_t milliseconds) override { SDL_Delay(milliseconds); }

    std::uint64_t microseconds() override {
        const auto sinceStart = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
    }
    // SDL sleeps only in whole milliseconds.
    void sleepMicroseconds(std::uint64_t microseconds) override {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

   private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
}  // namespace

Clock& Clock::system() {
    // Built on the first call, which is also the moment microseconds() counts from; C++ makes this
    // initialisation thread-safe.
    static SystemClock clock;
    return clock;
}

std::uint64_t Clock::wallMilliseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

/*
 * Supplies the real clock from the standard library alone: milliseconds are derived from
 * microseconds, and both sleeps end in the same call.
 */
#include "platform/time/clock.h"

#include <chrono>
#include <thread>

namespace {
// One time base for milliseconds and microseconds alike: the monotonic clock, from the first
// reading on.
class SystemClock final : public Clock {
   public:
    // The division truncates, so 1999 microseconds read as 1 ms.
    std::uint64_t milliseconds() override { return microseconds() / 1000; }
    void sleep(std::uint32_t milliseconds) override {
        // Widened before multiplying, since a 32-bit product would wrap from 4294968 ms on, about
        // 71 minutes.
        sleepMicroseconds(std::uint64_t{milliseconds} * 1000);
    }

    std::uint64_t microseconds() override {
        const auto sinceStart = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
    }
    void sleepMicroseconds(std::uint64_t microseconds) override {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

   private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

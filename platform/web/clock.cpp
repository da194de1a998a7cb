#include "platform/time/clock.h"

#include <emscripten.h>

namespace {
constexpr double MICROSECONDS_PER_MILLISECOND = 1000.0;

// The browser's clock, and sleeps that hand the game's worker back to the browser (the build links
// with ASYNCIFY): a thread sleep here would freeze the worker, its messages and frames included.
// The tick timer and the frame pacer wait on it.
class BrowserClock final : public Clock {
   public:
    std::uint64_t milliseconds() override { return static_cast<std::uint64_t>(sinceStart()); }
    // The browser's timers count whole milliseconds: the base class rounds finer sleeps up.
    void sleep(std::uint32_t milliseconds) override { emscripten_sleep(milliseconds); }

    std::uint64_t microseconds() override {
        return static_cast<std::uint64_t>(sinceStart() * MICROSECONDS_PER_MILLISECOND);
    }

   private:
    double sinceStart() const { return emscripten_get_now() - start_; }

    const double start_ = emscripten_get_now();
};
}  // namespace

Clock& Clock::system() {
    static BrowserClock clock;
    return clock;
}

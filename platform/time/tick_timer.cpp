#include "platform/time/tick_timer.h"

#include <cassert>

TickTimer::TickTimer(Clock& clock, std::function<void()> whileWaiting)
    : clock_(clock), whileWaiting_(std::move(whileWaiting)) {}

void TickTimer::start(int ticksPerSecond) {
    assert(ticksPerSecond > 0 && ticksPerSecond <= 1000);
    periodMs_ = 1000 / ticksPerSecond;  // whole milliseconds: 40 per second ticks every 25 ms
    // Ticks are told apart in microseconds, so a wait ends right at its tick rather than up to
    // a millisecond after it.
    periodUs_ = std::uint64_t{periodMs_} * 1000;
    startUs_ = clock_.microseconds();
    lastTickSeen_ = 0;
}

void TickTimer::wait() {
    assert(periodMs_ > 0 && "start() the timer before waiting on it");
    for (;;) {
        if (whileWaiting_) whileWaiting_();
        // One reading for both questions: a tick passing between two readings would turn the
        // time left into a wrapped-around, endless sleep.
        const std::uint64_t nowUs = clock_.microseconds();
        const std::uint64_t ticks = (nowUs - startUs_) / periodUs_;
        if (ticks > lastTickSeen_) {
            lastTickSeen_ = ticks;
            return;
        }
        const std::uint64_t nextTickUs = startUs_ + (lastTickSeen_ + 1) * periodUs_;
        clock_.sleepMicroseconds(nextTickUs - nowUs);
    }
}

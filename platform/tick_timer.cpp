/*
 * Ticks are counted from a fixed start, so time spent between waits does not shift the later ones.
 */
#include "platform/tick_timer.h"

#include <cassert>

TickTimer::TickTimer(Clock& clock, std::function<void()> whileWaiting)
    : clock_(clock), whileWaiting_(std::move(whileWaiting)) {}

void TickTimer::start(int ticksPerSecond) {
    assert(ticksPerSecond > 0 && ticksPerSecond <= 1000);
    periodMs_ = 1000 / ticksPerSecond;  // whole milliseconds: 40 per second ticks every 25 ms
    startMs_ = clock_.milliseconds();
    lastTickSeen_ = 0;
}

std::uint64_t TickTimer::ticksSinceStart() const {
    return (clock_.milliseconds() - startMs_) / periodMs_;
}

void TickTimer::wait() {
    assert(periodMs_ > 0 && "start() the timer before waiting on it");
    for (;;) {
        if (whileWaiting_) whileWaiting_();
        const std::uint64_t ticks = ticksSinceStart();
        if (ticks > lastTickSeen_) {
            // Jumping to the current count drops missed ticks: at 25 ms a tick, a wait that last
            // saw tick 1 and looks again at 80 ms stores 3, and the next one aims for 100 ms.
            lastTickSeen_ = ticks;
            return;
        }
        const std::uint64_t nextTickMs = startMs_ + (lastTickSeen_ + 1) * periodMs_;
        clock_.sleep(static_cast<std::uint32_t>(nextTickMs - clock_.milliseconds()));
    }
}

/*
 * Advances a target time per frame and sleeps until it.
 */
#include "platform/display/frame_pacer.h"

FramePacer::FramePacer(Clock& clock) : clock_(clock), targetMs_(clock.milliseconds()) {}

void FramePacer::pace() {
    targetMs_ += INTERVALS_MS[intervalIndex_];
    intervalIndex_ = (intervalIndex_ + 1) % 3;
    const std::uint64_t now = clock_.milliseconds();
    // With the target at 1016, a frame at 1010 sleeps 6 ms; one at 1020 moves the target to 1020.
    if (now < targetMs_) {
        clock_.sleep(static_cast<std::uint32_t>(targetMs_ - now));
    } else {
        targetMs_ = now;  // late: start counting again from here
    }
}

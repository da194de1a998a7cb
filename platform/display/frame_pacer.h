#pragma once

#include <cstdint>

#include "platform/time/clock.h"

// Holds presented frames to 60 per second without waiting for the display: the target time
// advances 16, 17, 17 ms in turn; an early frame sleeps until its target, a late one is not made
// up. The game presents only 40 frames a second, so a frame on time is never held back; the frame
// after a late one counts from it and may wait the few milliseconds by which its tick comes sooner.
class FramePacer {
   public:
    explicit FramePacer(Clock& clock);

    // Called right before a frame is presented.
    void pace();

   private:
    static constexpr std::uint32_t INTERVALS_MS[3] = {16, 17, 17};

    Clock& clock_;
    std::uint64_t targetMs_;
    int intervalIndex_ = 0;
};

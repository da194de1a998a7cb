/*
 * Reads the adjustable system clock, so a later reading can be smaller.
 */
#include "platform/time/clock.h"

#include <chrono>

std::uint64_t Clock::wallMilliseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
}

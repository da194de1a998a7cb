#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/display/frame_pacer.h"
#include "tests/harness.h"

namespace {

constexpr std::uint64_t START_MS = FakeClock::START_MS;

TEST(FramePacerTest, IdleFramesFollowSixteenSeventeenSeventeen) {
    FakeClock clock;
    FramePacer pacer(clock);
    std::vector<std::uint64_t> frameEnds;
    for (int frame = 0; frame < 6; ++frame) {
        pacer.pace();
        frameEnds.push_back(clock.now - START_MS);
    }
    EXPECT_EQ(frameEnds, (std::vector<std::uint64_t>{16, 33, 50, 66, 83, 100}));
}

TEST(FramePacerTest, SixtyIdleFramesTakeOneSecond) {
    FakeClock clock;
    FramePacer pacer(clock);
    for (int frame = 0; frame < 60; ++frame) pacer.pace();
    EXPECT_EQ(clock.now - START_MS, 1000u);
    EXPECT_EQ(clock.sleeps, 60);
}

TEST(FramePacerTest, AnEarlyFrameSleepsOnlyUntilItsTarget) {
    FakeClock clock;
    FramePacer pacer(clock);
    clock.now += 10;  // drawing took 10 ms
    pacer.pace();
    EXPECT_EQ(clock.now, START_MS + 16);
    clock.now += 12;
    pacer.pace();
    EXPECT_EQ(clock.now, START_MS + 33);
    EXPECT_EQ(clock.sleeps, 2);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUp) {
    FakeClock clock;
    FramePacer pacer(clock);
    pacer.pace();     // 1016
    clock.now += 40;  // a slow frame: 1056, well past its target of 1033
    const int sleepsBefore = clock.sleeps;
    pacer.pace();
    EXPECT_EQ(clock.now, 1056u);  // presented at once
    EXPECT_EQ(clock.sleeps, sleepsBefore);

    // The following frames count from the late one, at the full interval, not in a burst.
    pacer.pace();
    EXPECT_EQ(clock.now, 1056u + 17);
    pacer.pace();
    EXPECT_EQ(clock.now, 1056u + 17 + 16);
}

TEST(FramePacerTest, AFrameExactlyOnTargetDoesNotSleep) {
    FakeClock clock;
    FramePacer pacer(clock);
    clock.now += 16;
    pacer.pace();
    EXPECT_EQ(clock.now, 1016u);
    EXPECT_EQ(clock.sleeps, 0);
}

// The game presents 40 frames a second; the pacer must never hold one of them back.
TEST(FramePacerTest, NeverSleepsAtTheGamesFortyFramesASecond) {
    FakeClock clock;
    FramePacer pacer(clock);
    for (int frame = 0; frame < 200; ++frame) {
        clock.now += 25;
        pacer.pace();
    }
    EXPECT_EQ(clock.sleeps, 0);
    EXPECT_EQ(clock.now - START_MS, 200u * 25);
}

TEST(FramePacerTest, TargetsStartAtConstruction) {
    FakeClock clock;
    clock.now = 7777;
    FramePacer pacer(clock);
    pacer.pace();
    EXPECT_EQ(clock.now, 7777u + 16);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

#include "platform/time/tick_timer.h"
#include "tests/harness.h"

namespace {

constexpr std::uint64_t START_MS = FakeClock::START_MS;

// A clock whose sleeps are off by a fixed amount, as the operating system's often are.
class SloppyClock final : public Clock {
   public:
    explicit SloppyClock(int errorMs) : errorMs_(errorMs) {}
    std::uint64_t milliseconds() override { return now; }
    void sleep(std::uint32_t ms) override {
        const int slept = static_cast<int>(ms) + errorMs_;
        now += slept > 0 ? slept : 1;
        ++sleeps;
    }

    std::uint64_t now = START_MS;
    int sleeps = 0;

   private:
    int errorMs_;
};

// A clock with microseconds whose every reading takes readingUs of time, as a busy machine's
// may; remembers the longest sleep asked of it.
class MicrosecondClock final : public Clock {
   public:
    explicit MicrosecondClock(std::uint64_t startUs, std::uint64_t readingUs = 0)
        : now(startUs), readingUs_(readingUs) {}
    std::uint64_t milliseconds() override { return microseconds() / 1000; }
    void sleep(std::uint32_t ms) override { sleepMicroseconds(std::uint64_t{ms} * 1000); }
    std::uint64_t microseconds() override {
        now += readingUs_;
        return now;
    }
    void sleepMicroseconds(std::uint64_t us) override {
        now += us;
        if (us > longestSleepUs) longestSleepUs = us;
    }

    std::uint64_t now;
    std::uint64_t longestSleepUs = 0;

   private:
    std::uint64_t readingUs_;
};

TEST(TickTimerTest, WaitsEndRightAtTheTickNotAtTheNextWholeMillisecond) {
    MicrosecondClock clock(1'000'400);  // started 0.4 ms into a millisecond
    TickTimer timer(clock);
    timer.start(40);
    for (std::uint64_t tick = 1; tick <= 40; ++tick) {
        clock.now += 3'700;  // the game's work
        timer.wait();
        ASSERT_EQ(clock.now, 1'000'400 + tick * 25'000) << "tick " << tick;
    }
}

// Time passes between looking at the clock and working out the sleep; a tick passing in between
// must not turn the time left into a wrapped-around, endless sleep.
class TickTimerSlowReadingTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(TickTimerSlowReadingTest, NoSleepIsLongerThanATick) {
    MicrosecondClock clock(1'000'000, GetParam());
    TickTimer timer(clock);
    timer.start(40);
    std::uint64_t lastReturn = clock.now;
    for (std::uint64_t tick = 1; tick <= 200; ++tick) {
        clock.now += tick * 7'919 % 25'000;  // work of every length, ending anywhere in a tick
        timer.wait();
        ASSERT_LE(clock.longestSleepUs, 25'000u) << "tick " << tick;
        ASSERT_GT(clock.now, lastReturn) << "tick " << tick;
        lastReturn = clock.now;
    }
}

INSTANTIATE_TEST_SUITE_P(ReadingUs, TickTimerSlowReadingTest, ::testing::Values(999, 2'999));

TEST(TickTimerTest, IdleWaitsReturnOnEveryTickWithoutDrift) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(40);
    for (std::uint64_t tick = 1; tick <= 400; ++tick) {
        timer.wait();
        ASSERT_EQ(clock.now, START_MS + tick * 25) << "tick " << tick;
    }
    EXPECT_EQ(clock.now - START_MS, 10'000u);  // 400 ticks are ten seconds
}

TEST(TickTimerTest, AStepShorterThanATickStaysOnTheTickGrid) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(40);
    for (std::uint64_t tick = 1; tick <= 20; ++tick) {
        clock.now += 3 + tick;  // the game's work, under a tick
        timer.wait();
        ASSERT_EQ(clock.now, START_MS + tick * 25) << "tick " << tick;
    }
}

TEST(TickTimerTest, MissedTicksAreNotMadeUp) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(40);
    timer.wait();
    ASSERT_EQ(clock.now, 1025u);

    clock.now += 60;  // a slow step: the ticks at 1050 and 1075 pass during it
    const int sleepsBefore = clock.sleeps;
    timer.wait();
    EXPECT_EQ(clock.now, 1085u);  // returns at once
    EXPECT_EQ(clock.sleeps, sleepsBefore);

    timer.wait();
    EXPECT_EQ(clock.now, 1100u);  // the next tick, not the two missed ones in a burst
    timer.wait();
    EXPECT_EQ(clock.now, 1125u);
}

TEST(TickTimerTest, AStepEndingExactlyOnATickDoesNotSleep) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(40);
    timer.wait();
    clock.now += 25;
    const int sleepsBefore = clock.sleeps;
    timer.wait();
    EXPECT_EQ(clock.now, 1050u);
    EXPECT_EQ(clock.sleeps, sleepsBefore);
}

// A sleep that comes back early must not end the wait early; one that comes back late must not
// shift the ticks that follow.
class TickTimerSloppySleepTest : public ::testing::TestWithParam<int> {};

TEST_P(TickTimerSloppySleepTest, WaitsEndOnTheFirstMomentOfATick) {
    SloppyClock clock(GetParam());
    TickTimer timer(clock);
    timer.start(40);
    for (std::uint64_t tick = 1; tick <= 40; ++tick) {
        timer.wait();
        const std::uint64_t tickMs = START_MS + tick * 25;
        ASSERT_GE(clock.now, tickMs) << "tick " << tick;
        ASSERT_LT(clock.now, tickMs + 25) << "tick " << tick;
        if (GetParam() <= 0) {
            ASSERT_EQ(clock.now, tickMs) << "tick " << tick;  // short sleeps are topped up
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ErrorMs, TickTimerSloppySleepTest, ::testing::Values(-20, -7, -1, 3, 9));

TEST(TickTimerTest, OversleepingDoesNotDelayTheNextTick) {
    SloppyClock clock(7);
    TickTimer timer(clock);
    timer.start(40);
    timer.wait();
    EXPECT_EQ(clock.now, 1032u);
    timer.wait();
    EXPECT_EQ(clock.now, 1050u + 7);  // asked to sleep to 1050, not to 1032 + 25
}

TEST(TickTimerTest, RunsTheWaitingWorkBeforeEverySleep) {
    SloppyClock clock(-15);  // several short sleeps per wait
    std::set<int> sleepsSeenByWork;
    int workRuns = 0;
    TickTimer timer(clock, [&] {
        ++workRuns;
        sleepsSeenByWork.insert(clock.sleeps);
    });
    timer.start(40);
    for (int i = 0; i < 5; ++i) {
        clock.now += 4;
        timer.wait();
    }

    ASSERT_GT(clock.sleeps, 10);
    EXPECT_GE(workRuns, clock.sleeps);
    for (int sleep = 0; sleep < clock.sleeps; ++sleep) {
        EXPECT_TRUE(sleepsSeenByWork.count(sleep)) << "no waiting work before sleep " << sleep;
    }
}

TEST(TickTimerTest, WaitingWorkThatTakesTimeCountsTowardTheTick) {
    FakeClock clock;
    TickTimer timer(clock, [&] { clock.now += 10; });  // handling window events takes a while
    timer.start(40);
    timer.wait();
    EXPECT_GE(clock.now, 1025u);
    EXPECT_LT(clock.now, 1050u);
    timer.wait();
    EXPECT_GE(clock.now, 1050u);
    EXPECT_LT(clock.now, 1075u);
}

TEST(TickTimerTest, StartingAgainStartsTheTicksFromNow) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(40);
    timer.wait();
    timer.wait();
    ASSERT_EQ(clock.now, 1050u);

    clock.now = 5003;
    timer.start(40);
    timer.wait();
    EXPECT_EQ(clock.now, 5028u);
    timer.wait();
    EXPECT_EQ(clock.now, 5053u);
}

struct RateCase {
    int ticksPerSecond;
    std::uint32_t periodMs;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.ticksPerSecond << " per second";
}

class TickTimerRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(TickTimerRateTest, PeriodIsWholeMilliseconds) {
    FakeClock clock;
    TickTimer timer(clock);
    timer.start(GetParam().ticksPerSecond);
    std::vector<std::uint64_t> returns;
    for (int i = 0; i < 3; ++i) {
        timer.wait();
        returns.push_back(clock.now - START_MS);
    }
    const std::uint64_t p = GetParam().periodMs;
    EXPECT_EQ(returns, (std::vector<std::uint64_t>{p, 2 * p, 3 * p}));
}

INSTANTIATE_TEST_SUITE_P(Rates, TickTimerRateTest,
                         ::testing::Values(RateCase{40, 25}, RateCase{50, 20}, RateCase{60, 16},
                                           RateCase{1000, 1}, RateCase{1, 1000}));

}  // namespace

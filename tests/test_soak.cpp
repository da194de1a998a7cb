// Ten hours of game time in one game: a seeded player who keeps the clock alive, and after every
// step the checks that no list of objects grows, that score and play time follow the outcomes,
// and that the heap in use does not creep. How fast it runs is printed, never asserted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tests/harness.h"
#include "tests/process_memory.h"
#include "tests/world_fixture.h"

namespace {

constexpr int SOAK_HOURS = 10;
constexpr int STEPS_PER_HOUR = 60 * 60 * Scene::STEPS_PER_SECOND;
constexpr int SOAK_STEPS = SOAK_HOURS * STEPS_PER_HOUR;
constexpr std::uint64_t GAME_SEED = 1224;
constexpr std::uint64_t PLAYER_SEED = 2512;

// A message is fully opaque for 100 updates and fades over the next 100; it is gone after its
// 200th update at the latest, which bounds the list by the outcomes of the last 200 steps.
constexpr int MESSAGE_LIFETIME_STEPS = 200;

// The player's habits, in seconds of play time: below LOW_TIME every good chimney is taken;
// above HIGH_TIME the player gets careless and also hits bad-kids chimneys and misses, so all
// three outcomes happen and the clock neither runs out nor grows without end.
constexpr float LOW_TIME = 45.0f;
constexpr float HIGH_TIME = 150.0f;
constexpr double AIM_CHANCE = 0.2;
constexpr double CARELESS_BAD_CHANCE = 0.05;
constexpr double RANDOM_PRESS_CHANCE = 0.002;
// A random press may cost 30 s; none is made with less than this left.
constexpr float SAFE_FOR_ANY_PRESS = 40.0f;

// Play time is checked against the outcomes at every checkpoint, over the steps since the last.
constexpr int CHECK_EVERY = 1000;
// Heap growth allowed from the first hour to any later one: far less than one leaked object
// per house that passes (about 1,400 of them an hour).
constexpr std::size_t HEAP_GROWTH_LIMIT = 256 * 1024;

enum class Outcome { GOOD, BAD, MISS };

// A present as each of its steps leaves it, the first the step it is dropped in. Measured in a
// game of its own by dropping presents until one falls all the way out (its step's newest
// message is the miss).
std::vector<TPresent> measureFall() {
    HeadlessGame game(GAME_SEED);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<TPresent> fall;
        game.pressSpace();
        for (;;) {
            if (game.step()) return {};
            if (TPresent::presentList.empty()) break;
            fall.push_back(*TPresent::presentList.last());
        }
        const TMessage* outcome = TMessage::messageList.last();
        if (!fall.empty() && outcome && outcome->text == "-10s") return fall;
    }
    return {};
}

// Knows which outcome a press now will have: the houses in the street are all the ones the
// present can meet, and the fall is the same for every present. The chimneys are tested in the
// present's update, before the step scrolls the present and the street.
class Aim {
   public:
    explicit Aim(const std::vector<TPresent>& fall) : fall_(fall) {}

    Outcome ofPressNow() const {
        for (std::size_t update = 0; update < fall_.size(); ++update) {
            TPresent present = fall_[update];
            present.x += THouse::SCROLL_PER_STEP;
            std::optional<Outcome> outcome;
            THouse::houseList.forEach([&](const THouse& house) {
                THouse then = house;
                then.x -= THouse::SCROLL_PER_STEP * static_cast<int>(update);
                if (!outcome && present.isInChimneyOf(then)) {
                    outcome = house.badkids == 0 ? Outcome::GOOD : Outcome::BAD;
                }
            });
            if (outcome) return *outcome;
        }
        return Outcome::MISS;
    }

   private:
    std::vector<TPresent> fall_;
};

struct Counts {
    long good = 0;
    long bad = 0;
    long miss = 0;
};

// Finds the outcome messages a step created. Messages are appended in creation order and a new
// one is created before any message of that step is freed, so a message that is not among those
// seen after the previous step, in order, is new.
class MessageWatch {
   public:
    MessageWatch() {
        TMessage::messageList.forEach([this](TMessage& m) { seen_.push_back({&m, 0}); });
    }

    // Returns false when a message outlived its lifetime or an unknown text appeared.
    bool afterStep(int step, Counts& counts, std::string& problem) {
        std::deque<Seen> now;
        std::size_t next = 0;
        bool ok = true;
        TMessage::messageList.forEach([&](TMessage& m) {
            while (next < seen_.size() && seen_[next].message != &m) ++next;
            if (next < seen_.size()) {
                now.push_back(seen_[next++]);
                if (step - now.back().birth > MESSAGE_LIFETIME_STEPS) {
                    problem = "message \"" + m.text + "\" outlived its lifetime";
                    ok = false;
                }
                return;
            }
            now.push_back({&m, step});
            if (m.text == "+20s") {
                ++counts.good;
            } else if (m.text == "-30s") {
                ++counts.bad;
            } else if (m.text == "-10s") {
                ++counts.miss;
            } else {
                problem = "unexpected message \"" + m.text + "\"";
                ok = false;
            }
        });
        seen_ = std::move(now);
        return ok;
    }

   private:
    struct Seen {
        const TMessage* message;
        int birth;
    };
    std::deque<Seen> seen_;
};

// What must hold after every step; an empty string when it does.
std::string boundsProblem(std::size_t maxPresents) {
    const std::size_t houses = THouse::houseList.count();
    if (houses > THouse::MAX_HOUSES) return std::to_string(houses) + " houses";
    std::size_t badHouses = 0;
    std::vector<const THouse*> live;
    THouse::houseList.forEach([&](const THouse& house) {
        badHouses += house.badkids != 0 ? 1 : 0;
        live.push_back(&house);
    });
    if (TArgue::argueList.count() != THouse::MARKERS_PER_BAD_HOUSE * badHouses) {
        return std::to_string(TArgue::argueList.count()) + " markers for " +
               std::to_string(badHouses) + " bad-kids houses";
    }
    bool orphan = false;
    TArgue::argueList.forEach([&](const TArgue& marker) {
        orphan = orphan || std::find(live.begin(), live.end(), marker.house) == live.end();
    });
    if (orphan) return "an argue marker whose house has left";
    if (TSnowflake::snowflakeList.count() > TSnowflake::FLAKE_COUNT) {
        return std::to_string(TSnowflake::snowflakeList.count()) + " snowflakes";
    }
    if (TPresent::presentList.count() > maxPresents) {
        return std::to_string(TPresent::presentList.count()) + " presents in the air";
    }
    return "";
}

using SoakTest = WorldTest;

TEST_F(SoakTest, TenHoursOfPlayKeepEveryListBoundedAndScoreAndTimeTrue) {
    const std::vector<TPresent> fall = measureFall();
    ASSERT_FALSE(fall.empty()) << "no present fell all the way out to measure its fall";
    const Aim aim(fall);
    // One present per step at most, and none lives longer than its fall.
    const std::size_t maxPresents = fall.size() + 1;

    const std::size_t heapBefore = heapInUse();
    std::optional<std::size_t> heapFirstHour;
    std::size_t heapMaxGrowth = 0;
    std::size_t maxMessages = 0;
    float minTime = std::numeric_limits<float>::max();
    float maxTime = 0;
    double maxTimeError = 0;
    Counts counts;
    Counts aimed;
    const auto started = std::chrono::steady_clock::now();
    {
        HeadlessGame game(GAME_SEED);
        std::mt19937_64 player(PLAYER_SEED);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        MessageWatch messages;

        Counts atCheckpoint;
        float timeAtCheckpoint = TPlayerState::timeLeft;
        float maxTimeSinceCheckpoint = timeAtCheckpoint;
        for (int step = 1; step <= SOAK_STEPS; ++step) {
            // The player counts the presents still in the air as if they had landed, so a
            // burst of costly presses cannot overdraw the clock.
            const float time = TPlayerState::timeLeft +
                               TPlayerState::TIMEFORHIT * float(aimed.good - counts.good) -
                               TPlayerState::TIMEFORBADHIT * float(aimed.bad - counts.bad) -
                               TPlayerState::TIMEFORFAIL * float(aimed.miss - counts.miss);
            const Outcome expected = aim.ofPressNow();
            bool press = false;
            if (step > SOAK_STEPS - static_cast<int>(maxPresents)) {
                // The last presents land before the end, so every aimed press is counted.
            } else if (time < LOW_TIME) {
                press = expected == Outcome::GOOD;
            } else if (time < HIGH_TIME) {
                press = (expected == Outcome::GOOD && chance(player) < AIM_CHANCE) ||
                        (time > SAFE_FOR_ANY_PRESS && chance(player) < RANDOM_PRESS_CHANCE);
            } else {
                press = (expected == Outcome::BAD && chance(player) < CARELESS_BAD_CHANCE) ||
                        chance(player) < RANDOM_PRESS_CHANCE;
            }
            if (press) {
                game.pressSpace();
                ++(expected == Outcome::GOOD  ? aimed.good
                   : expected == Outcome::BAD ? aimed.bad
                                              : aimed.miss);
            }

            const std::optional<int> end = game.step();
            ASSERT_EQ(end, std::nullopt)
                << "the game ended at step " << step << " after " << counts.good << " good, "
                << counts.bad << " bad-kids and " << counts.miss << " missed presents";

            std::string problem;
            ASSERT_TRUE(messages.afterStep(step, counts, problem)) << problem << " at " << step;
            problem = boundsProblem(maxPresents);
            ASSERT_EQ(problem, "") << "at step " << step;
            ASSERT_EQ(TPlayerState::score, TPlayerState::SCOREFORHIT * counts.good)
                << "at step " << step;
            ASSERT_GT(TPlayerState::timeLeft, 0.0f) << "at step " << step;

            maxMessages = std::max(maxMessages, TMessage::messageList.count());
            minTime = std::min(minTime, TPlayerState::timeLeft);
            maxTime = std::max(maxTime, TPlayerState::timeLeft);
            maxTimeSinceCheckpoint = std::max(maxTimeSinceCheckpoint, TPlayerState::timeLeft);

            if (step % CHECK_EVERY == 0) {
                // Each step rounds the float play time by at most one unit in its last place.
                const double tolerance =
                    CHECK_EVERY * (std::nextafter(maxTimeSinceCheckpoint, HIGH_TIME * 4) -
                                   maxTimeSinceCheckpoint);
                const double expectedChange =
                    TPlayerState::TIMEFORHIT * double(counts.good - atCheckpoint.good) -
                    TPlayerState::TIMEFORBADHIT * double(counts.bad - atCheckpoint.bad) -
                    TPlayerState::TIMEFORFAIL * double(counts.miss - atCheckpoint.miss) -
                    double(CHECK_EVERY) / Scene::STEPS_PER_SECOND;
                const double error =
                    std::abs(double(TPlayerState::timeLeft) - timeAtCheckpoint - expectedChange);
                maxTimeError = std::max(maxTimeError, error);
                ASSERT_LE(error, tolerance) << "play time strayed from the outcomes by " << error
                                            << " s in the " << CHECK_EVERY << " steps to " << step;
                atCheckpoint = counts;
                timeAtCheckpoint = TPlayerState::timeLeft;
                maxTimeSinceCheckpoint = timeAtCheckpoint;
            }
            if (step % STEPS_PER_HOUR == 0) {
                const std::size_t heap = heapInUse();
                if (!heapFirstHour) heapFirstHour = heap;
                heapMaxGrowth =
                    std::max(heapMaxGrowth, heap > *heapFirstHour ? heap - *heapFirstHour : 0);
            }
        }
        // Every outcome is the one the player aimed at: the fall is the same for every present.
        EXPECT_EQ(counts.good, aimed.good);
        EXPECT_EQ(counts.bad, aimed.bad);
        EXPECT_EQ(counts.miss, aimed.miss);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_LE(heapMaxGrowth, HEAP_GROWTH_LIMIT) << "the heap in use crept over the hours";
    // The game is gone: everything it made is freed again.
    EXPECT_TRUE(THouse::houseList.empty() && TArgue::argueList.empty() &&
                TPresent::presentList.empty() && TMessage::messageList.empty() &&
                TSnowflake::snowflakeList.empty());
    const std::size_t heapAfter = heapInUse();
    EXPECT_LE(heapAfter, heapBefore + HEAP_GROWTH_LIMIT)
        << "the ended game left " << heapAfter - heapBefore << " bytes behind";
    // All three outcomes happened often, or the test proved little.
    EXPECT_GT(counts.good, 1000);
    EXPECT_GT(counts.bad, 100);
    EXPECT_GT(counts.miss, 100);

    std::cout << "soak: " << SOAK_STEPS << " steps (10 h of game time) in " << seconds << " s, "
              << static_cast<long>(SOAK_STEPS / seconds) << " steps/s; outcomes " << counts.good
              << " good, " << counts.bad << " bad-kids, " << counts.miss << " missed; play time "
              << minTime << " to " << maxTime << " s, largest drift per " << CHECK_EVERY
              << " steps " << maxTimeError << " s; at most " << maxMessages
              << " messages; heap growth after the first hour " << heapMaxGrowth << " bytes\n";
    RecordProperty("steps_per_second", static_cast<int>(SOAK_STEPS / seconds));
}

// One whole game as valgrind's memcheck runs it (scripts/valgrind.sh): a while of play with every
// outcome, then no more presses until the clock runs out, the game over, and the program taken
// down.
TEST_F(SoakTest, AGameThatRunsOutEndsByItselfAndLeavesNothingBehind) {
    constexpr int PLAY_STEPS = 3000;
    constexpr int STEP_LIMIT = 40'000;
    constexpr double GOOD_PRESS_CHANCE = 0.1;
    constexpr double ANY_PRESS_CHANCE = 0.005;
    const std::vector<TPresent> fall = measureFall();
    ASSERT_FALSE(fall.empty()) << "no present fell all the way out to measure its fall";
    const Aim aim(fall);
    std::mt19937_64 player(PLAYER_SEED);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::optional<int> status;
    int steps = 0;
    {
        HeadlessGame game(GAME_SEED);
        MessageWatch messages;
        Counts counts;
        std::string problem;
        while (steps < STEP_LIMIT && !status) {
            ++steps;
            if (steps <= PLAY_STEPS &&
                ((aim.ofPressNow() == Outcome::GOOD && chance(player) < GOOD_PRESS_CHANCE) ||
                 chance(player) < ANY_PRESS_CHANCE)) {
                game.pressSpace();
            }
            status = game.step();
            if (!status) {
                ASSERT_TRUE(messages.afterStep(steps, counts, problem)) << problem;
            }
        }
        EXPECT_GT(counts.good, 0);
        EXPECT_GT(counts.bad + counts.miss, 0);
    }
    EXPECT_EQ(status, 0) << "the game did not end by itself in " << STEP_LIMIT << " steps";
    std::cout << "full game: " << steps << " steps to the end of the game over\n";
    EXPECT_GT(steps, PLAY_STEPS);
    EXPECT_TRUE(THouse::houseList.empty() && TArgue::argueList.empty() &&
                TPresent::presentList.empty() && TMessage::messageList.empty() &&
                TSnowflake::snowflakeList.empty());
}

}  // namespace

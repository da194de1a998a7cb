// The whole game, stepped without a window: what a player sees happen from start to end.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing.h"
#include "tests/harness.h"
#include "tests/world_fixture.h"

namespace {

using GameTest = WorldTest;

// Null unless exactly one present exists, so callers notice a missing present as well as a second
// one.
TPresent* onlyPresent() {
    return TPresent::presentList.count() == 1 ? TPresent::presentList.last() : nullptr;
}

bool chimneyUnderTheSleigh() {
    for (const THouse* house : liveObjects(THouse::houseList)) {
        // The chimney spans x + 170 to x + 253, both ends excluded. A house at 224 covers 394 to
        // 477 and counts; one at 265 starts at 435 and does not.
        if (house->x + 170 < 435 && 435 < house->x + 253) return true;
    }
    return false;
}

TEST_F(GameTest, PresentDroppedWhereNoChimneyPassesFallsOutAtItsSeventySixthUpdate) {
    HeadlessGame game(1);
    ASSERT_EQ(game.step(), std::nullopt);

    // The first house is still far right of the sleigh for the whole fall.
    game.pressSpace();
    // The chimney is looked for before each step, so a street that no longer suits this test fails
    // here and not at the message below.
    for (int update = 1; update <= 75; ++update) {
        ASSERT_FALSE(chimneyUnderTheSleigh());
        ASSERT_EQ(game.step(), std::nullopt);
        const TPresent* present = onlyPresent();
        ASSERT_NE(present, nullptr) << "gone after " << update << " updates";
        EXPECT_EQ(present->x, 430);
    }
    EXPECT_EQ(findMessage("-10s"), nullptr);

    ASSERT_FALSE(chimneyUnderTheSleigh());
    ASSERT_EQ(game.step(), std::nullopt);

    EXPECT_TRUE(TPresent::presentList.empty());
    const TMessage* message = findMessage("-10s");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->red, 255);
    EXPECT_EQ(message->green, 0);
    EXPECT_EQ(message->blue, 0);
    EXPECT_NEAR(message->x, 435, 3);
    EXPECT_NEAR(message->y, 655, 3);
    // 77 steps were played: one before the key press, 75 falling and the last one. That leaves 80
    // - 1.925 - 10 = 68.075 seconds.
    EXPECT_NEAR(TPlayerState::timeLeft, 80.0f - 77 * 0.025f - 10.0f, 1e-3f);
    EXPECT_EQ(TPlayerState::score, 0);
}

TEST_F(GameTest, UntouchedGameEndsAfterEightySecondsAndTheGameOver) {
    HeadlessGame game(1);
    // 80 seconds at 0.025 per step are 3200 steps, so the 3199 played here must not end the game.
    for (int step = 1; step < 3200; ++step) {
        ASSERT_EQ(game.step(), std::nullopt) << "ended at step " << step;
    }
    ASSERT_EQ(game.clock.sleeps, 3199) << "one wait per step";
    // 0.025 seconds are left, and the text is expected to round them up to a whole second.
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 0:01");

    // This one call plays step 3200 and the whole game over, which is why the sleeps below grow by
    // 1 + 201.
    EXPECT_EQ(game.step(), 0);

    EXPECT_EQ(game.clock.sleeps, 3200 + 201) << "the game over lasts 201 steps";
    EXPECT_LE(TPlayerState::timeLeft, 0.0f);
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 0:00");
    EXPECT_TRUE(TMessage::messageList.empty());
}

TEST_F(GameTest, PresentsInFlightFreezeDuringTheGameOver) {
    HeadlessGame game(1);
    for (int step = 1; step < 3190; ++step) ASSERT_EQ(game.step(), std::nullopt);
    // Dropped after step 3189, so this present falls for ten steps before the ending one.
    game.pressSpace();
    for (int step = 3190; step < 3200; ++step) ASSERT_EQ(game.step(), std::nullopt);
    const TPresent* falling = onlyPresent();
    ASSERT_NE(falling, nullptr);
    // Copied, because the present itself changes during the ending step.
    const int fallingY = falling->y;
    const float fallingSpeed = falling->yspeed;

    // Dropped in the very step in which the time runs out.
    game.pressSpace();
    EXPECT_EQ(game.step(), 0);

    // Each was moved once more by that step, and then neither fell nor scrolled for the 201 steps
    // of the game over.
    const std::vector<TPresent*> presents = liveObjects(TPresent::presentList);
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0], falling);
    // A step during play leaves a present at 430, as the first test checks; 435 shows that the
    // ending step did not shift it.
    EXPECT_EQ(falling->x, 435);
    // Exact equality works because a single float addition separates the two values. More than one
    // further update would add 0.1962 again.
    EXPECT_EQ(falling->yspeed, fallingSpeed + 0.1962f);
    EXPECT_GE(falling->y, fallingY);
    EXPECT_LE(falling->y, fallingY + int(falling->yspeed) + 1);
    EXPECT_EQ(presents[1]->x, 435);
    EXPECT_EQ(presents[1]->y, 120);
    EXPECT_EQ(TPlayerState::score, 0);
}

// A present lands in a chimney in the step in which the time would run out.
class LastStepHitTest : public WorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(LastStepHitTest, OnlyAGoodChimneyKeepsTheGameGoing) {
    const int badkids = GetParam();
    HeadlessGame game(1);
    ASSERT_EQ(game.step(), std::nullopt);
    game.pressSpace();
    TPresent* present = nullptr;
    do {
        ASSERT_EQ(game.step(), std::nullopt);
        present = onlyPresent();
        ASSERT_NE(present, nullptr);
    } while (present->y < 300);
    // The first house, moved under the present so that its next move ends in the chimney.
    ASSERT_EQ(THouse::houseList.count(), 1u);
    THouse& house = *THouse::houseList.last();
    // 211 is about the middle of the chimney's 170 to 253. It leaves some 41 pixels on either
    // side, so the scrolling of one step cannot carry the chimney away from the present.
    house.x = 435 - 211;
    house.y = present->y - 10;
    house.badkids = badkids;
    // Exactly one step's worth: the next step uses it up, and only a bonus of that same step can
    // keep the game going.
    TPlayerState::timeLeft = 0.025f;

    const std::optional<int> status = game.step();

    EXPECT_TRUE(TPresent::presentList.empty());
    if (badkids == 0) {
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(TPlayerState::score, 100);
        // 0.025 - 0.025 + 20: the bonus has to be added before the program decides whether the
        // time is up.
        EXPECT_NEAR(TPlayerState::timeLeft, 20.0f, 1e-4f);
        EXPECT_NE(findMessage("+20s"), nullptr);
    } else {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(TPlayerState::score, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Chimneys, LastStepHitTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "BadKids" : "GoodKids");
                         });

// What the player does before a step, how the program answers, and whether the step was played.
struct Leaving {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach the game through
    // PlatformTesting's shared state.
    void (*act)();
    std::optional<int> status;
    // Kept apart from status, because a close request ends the program after playing the step,
    // while a held Escape ends it before.
    bool stepPlayed;
};

class LeavingTest : public WorldTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, EscapeHeldOrACloseRequestEndsTheProgram) {
    HeadlessGame game(1);
    ASSERT_EQ(game.step(), std::nullopt);
    const float timeBefore = TPlayerState::timeLeft;

    GetParam().act();
    const std::optional<int> status = game.step();

    EXPECT_EQ(status, GetParam().status);
    // The clock tells whether the step was played: it costs 0.025 seconds, and a skipped step must
    // leave the time exactly as it was.
    EXPECT_EQ(TPlayerState::timeLeft, GetParam().stepPlayed ? timeBefore - 0.025f : timeBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LeavingTest,
    ::testing::Values(Leaving{"Nothing", [] {}, std::nullopt, true},
                      Leaving{"EscapeHeld",
                              [] { PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false); }, 0,
                              false},
                      Leaving{"EscapeTappedBetweenSteps",
                              [] {
                                  // The key is up again when the step begins, and the program is
                                  // expected to look at whether it is held then, not at past
                                  // presses.
                                  PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false);
                                  PlatformTesting::keyboard().keyReleased(KEY_ESCAPE);
                              },
                              std::nullopt, true},
                      Leaving{"CloseRequested", [] { PlatformTesting::requestClose(); }, 0, true}),
    [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

TEST_F(GameTest, EscapeHeldFromTheStartEndsBeforeTheFirstStep) {
    HeadlessGame game(1);
    PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false);

    EXPECT_EQ(game.step(), 0);
    EXPECT_TRUE(THouse::houseList.empty()) << "no step was played";
}

// The houses a game builds in its first 600 steps, as (top, picture, bad kids).
std::vector<std::tuple<int, int, int>> streetOf(std::uint64_t seed) {
    HeadlessGame game(seed);
    std::vector<std::tuple<int, int, int>> street;
    const THouse* newest = nullptr;
    for (int step = 0; step < 600; ++step) {
        EXPECT_EQ(game.step(), std::nullopt);
        // A changed last entry means a new house. Its values are copied at once, so the result
        // does not depend on how long the house lives.
        if (THouse::houseList.last() != newest) {
            newest = THouse::houseList.last();
            street.emplace_back(newest->y, newest->imagenr, newest->badkids);
        }
    }
    return street;
}

TEST_F(GameTest, SeedDecidesTheStreet) {
    const auto first = streetOf(1);
    const auto second = streetOf(2);

    EXPECT_EQ(first.size(), 6u);
    EXPECT_NE(first, second);
    // Replaying seed 1 after a game with seed 2 also shows that the earlier game left nothing
    // behind that alters the street.
    EXPECT_EQ(streetOf(1), first) << "the same seed replays the same street";
}

}  // namespace

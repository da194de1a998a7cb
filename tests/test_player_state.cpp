/*
 * Checks the score and the remaining play time, which live in static members of TPlayerState,
 * along with their HUD texts and the game over. Tests set the static values directly, run an
 * update, a present outcome or a whole game step, and then read the values or texts back. Time is
 * counted in seconds and one step takes 0.025 of them. The texts round up to whole seconds, so the
 * value and what is shown differ for most of each second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/harness.h"
#include "tests/world_fixture.h"
#include "world/player_state.h"

namespace {

using PlayerStateTest = WorldTest;

TEST_F(PlayerStateTest, StartsWithNoPointsAndEightySeconds) {
    // Values other than the starting ones, so that reset() has something to undo.
    TPlayerState::score = 700;
    TPlayerState::timeLeft = 3.0f;
    TPlayerState::reset();

    EXPECT_EQ(TPlayerState::score, 0);
    EXPECT_EQ(TPlayerState::timeLeft, 80.0f);
    EXPECT_EQ(TPlayerState::scoreText(), "Punkte: 0");
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 1:20");
}

TEST_F(PlayerStateTest, FirstStepShowsTheFullStartingTime) {
    TPlayerState::update();

    // Compared exactly, since a single subtraction from 80 is expected. The 79.975 seconds left
    // round up to 80, so the text still reads 1:20.
    EXPECT_EQ(TPlayerState::timeLeft, 80.0f - 0.025f);
    EXPECT_EQ(TPlayerState::scoreText(), "Punkte: 0");
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 1:20");
}

TEST_F(PlayerStateTest, PlayTimeLastsThreeThousandTwoHundredSteps) {
    // update() starts the game over once the time is up; here it must not come to that.
    for (int step = 1; step <= 3199; ++step) {
        TPlayerState::update();
        // 80 / 0.025 is 3200 steps, so time must remain after each of the first 3199. The ASSERT
        // stops at the first step that breaks this.
        ASSERT_GT(TPlayerState::timeLeft, 0.0f) << "time used up at step " << step;
    }
    // An upper bound and not an exact value, because thousands of float subtractions add up small
    // rounding errors.
    EXPECT_LE(TPlayerState::timeLeft, 0.025f);
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 0:01");
}

// How each way a present ends changes the score and the time.
struct Outcome {
    const char* name;
    void (*report)();
    float timeBefore;
    float timeAfter;
    int points;
};

class PresentOutcomeTest : public WorldTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(PresentOutcomeTest, ChangesScoreAndTime) {
    const Outcome& outcome = GetParam();
    // Starts from 300 and not 0, so an outcome that overwrites the score instead of adding to it
    // is caught.
    TPlayerState::score = 300;
    TPlayerState::timeLeft = outcome.timeBefore;

    outcome.report();

    EXPECT_EQ(TPlayerState::score, 300 + outcome.points);
    EXPECT_FLOAT_EQ(TPlayerState::timeLeft, outcome.timeAfter);
}

// Hits add 20 seconds with no upper limit, as 600 to 620 shows. Losses stop at zero: 4 - 10 and 25
// - 30 both give 0.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PresentOutcomeTest,
    ::testing::Values(
        Outcome{"HitAddsPointsAndTime", TPlayerState::present_hit, 80.0f, 100.0f, 100},
        Outcome{"HitHasNoTimeLimit", TPlayerState::present_hit, 600.0f, 620.0f, 100},
        Outcome{"MissCostsTenSeconds", TPlayerState::present_fail, 80.0f, 70.0f, 0},
        Outcome{"MissStopsAtZero", TPlayerState::present_fail, 4.0f, 0.0f, 0},
        Outcome{"MissOfTheLastTenSeconds", TPlayerState::present_fail, 10.0f, 0.0f, 0},
        Outcome{"BadHitCostsThirtySeconds", TPlayerState::present_badhit, 80.0f, 50.0f, 0},
        Outcome{"BadHitStopsAtZero", TPlayerState::present_badhit, 25.0f, 0.0f, 0}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

TEST_F(PlayerStateTest, ScoreTextCountsEveryHit) {
    for (int hit = 0; hit < 12; ++hit) TPlayerState::present_hit();
    TPlayerState::present_badhit();
    TPlayerState::present_fail();

    EXPECT_EQ(TPlayerState::scoreText(), "Punkte: 1200");
}

struct TimeReading {
    float timeLeft;
    const char* text;
};

class TimeTextTest : public WorldTest, public ::testing::WithParamInterface<TimeReading> {};

TEST_P(TimeTextTest, ShowsTimeRoundedUpInMinutesAndTwoDigitSeconds) {
    // The time is rounded up before it is split into minutes and seconds: 59.975 becomes 60 and
    // reads 1:00, never 0:60. Slightly negative values round up to zero and show no minus sign.
    TPlayerState::timeLeft = GetParam().timeLeft;
    EXPECT_EQ(TPlayerState::timeText(), GetParam().text) << "for " << GetParam().timeLeft;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, TimeTextTest,
    ::testing::Values(TimeReading{79.975f, "Zeit: 1:20"}, TimeReading{60.0f, "Zeit: 1:00"},
                      TimeReading{60.01f, "Zeit: 1:01"}, TimeReading{59.975f, "Zeit: 1:00"},
                      TimeReading{9.5f, "Zeit: 0:10"}, TimeReading{9.0f, "Zeit: 0:09"},
                      TimeReading{0.4f, "Zeit: 0:01"}, TimeReading{0.0f, "Zeit: 0:00"},
                      TimeReading{-0.0025f, "Zeit: 0:00"}, TimeReading{125.0f, "Zeit: 2:05"},
                      TimeReading{600.0f, "Zeit: 10:00"}));

TEST_F(PlayerStateTest, DrawsScoreAndTimeInTheTopLeftCorner) {
    TPlayerState::score = 1200;
    TPlayerState::timeLeft = 79.975f;
    openOffscreen();
    TPlayerState::draw();
    // Keeps the drawn area, 200 pixels wide and 60 high, row by row, because the same screen is
    // cleared and reused for the expected picture below.
    std::vector<std::uint32_t> hud;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) hud.push_back(pixel(x, y));
    }

    Graphics::cls();
    Graphics::drawText("Punkte: 1200", 10, 10);
    Graphics::drawText("Zeit: 1:20", 10, 30);
    int lit = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(hud[std::size_t(y) * 200 + x], pixel(x, y)) << "at " << x << ", " << y;
            // Two empty screens would also match pixel by pixel, so white pixels are counted to
            // prove that text was drawn at all.
            if (pixel(x, y) == OPAQUE_WHITE) ++lit;
        }
    }
    EXPECT_GT(lit, 100) << "the HUD texts were not drawn in white";
}

// Whether a step of play ends in the game over, for the time left before it.
struct TimeUp {
    const char* name;
    void (*before)();
    bool gameOver;
};

class TimeUpTest : public WorldTest, public ::testing::WithParamInterface<TimeUp> {};

TEST_P(TimeUpTest, GameOverStartsWhenNoTimeIsLeft) {
    HeadlessGame game;
    // Called after the game is built, so that the time it sets is the one step() begins with.
    GetParam().before();

    const std::optional<int> status = game.step();

    if (GetParam().gameOver) {
        // An empty optional is not equal to 0, so this fails if the step let play go on.
        EXPECT_EQ(status, 0);
        EXPECT_LE(TPlayerState::timeLeft, 0.0f);
        EXPECT_EQ(TMessage::messageList.count(), 0u) << "the game over ends once all texts faded";
    } else {
        EXPECT_EQ(status, std::nullopt);
        EXPECT_GT(TPlayerState::timeLeft, 0.0f);
    }
}

// 0.025 - 0.025 leaves nothing and ends the game, while 0.03 - 0.025 leaves 0.005 and play goes
// on. A hit at zero brings 20 seconds before the step takes its share.
INSTANTIATE_TEST_SUITE_P(
    Steps, TimeUpTest,
    ::testing::Values(TimeUp{"OneStepLeft", [] { TPlayerState::timeLeft = 0.025f; }, true},
                      TimeUp{"JustOverOneStepLeft", [] { TPlayerState::timeLeft = 0.03f; }, false},
                      TimeUp{"HitWithNoTimeLeft",
                             [] {
                                 TPlayerState::timeLeft = 0.0f;
                                 TPlayerState::present_hit();
                             },
                             false}),
    [](const ::testing::TestParamInfo<TimeUp>& info) { return std::string(info.param.name); });

TEST_F(PlayerStateTest, MissWithFourSecondsLeftEndsAtTheNextStep) {
    HeadlessGame game;
    TPlayerState::timeLeft = 4.0f;
    TPlayerState::present_fail();
    ASSERT_EQ(TPlayerState::timeLeft, 0.0f);

    EXPECT_EQ(game.step(), 0);
    // The miss stops at zero, but the step's own subtraction does not, so the time goes on to
    // -0.025.
    EXPECT_EQ(TPlayerState::timeLeft, -0.025f) << "the game over freezes the time it began with";
    EXPECT_EQ(TPlayerState::timeText(), "Zeit: 0:00");
}

}  // namespace

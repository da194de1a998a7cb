/*
 * Runs the game headless and checks what one step, one drawn frame and a whole game over do to the
 * street. The tests build a HeadlessGame, place objects through the Create functions and the
 * global lists, then call update() or draw() on the screen or step() on the game, and read back
 * the same lists, TPlayerState or pixels. Intro texts and snow are already in the lists once the
 * game exists, so a test releases them where they would disturb a count or a pixel. The game over
 * runs inside a single step() and is watched through the clock's onSleep hook.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/font8x16.h"
#include "platform/testing.h"
#include "shell/screen.h"
#include "tests/world_fixture.h"

namespace {

using ScreenTest = WorldTest;

// One step in each mode, on a street set up by hand.
struct Mode {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and free of
    // spaces and punctuation.
    const char* name;
    int flag;
};

class ScreenStepTest : public WorldTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(ScreenStepTest, PlayMovesEverythingWhileTheGameOverHoldsTheStreetStill) {
    HeadlessGame game;
    const bool play = GetParam().flag == TScreen::PLAY;
    addHouse(-301, 300, 0);  // due to leave
    THouse& house = addHouse(600, 300, 1);
    TArgue::Create(house);
    TArgue& marker = *TArgue::argueList.last();
    marker.x = 700;
    marker.y = 500;
    marker.alpha = 0.5f;
    TPresent::Create(200, 200);
    // Taken before the step on purpose: in play the sleigh appends a second present, and last()
    // would then return that one.
    TPresent& present = *TPresent::presentList.last();
    present.yspeed = 2.0f;
    TMessage& intro = *TMessage::messageList.last();
    const int introX = intro.x;
    const int introY = intro.y;
    TSnowflake& flake = *TSnowflake::snowflakeList.last();
    const float flakeX = flake.x;
    const float flakeY = flake.y;
    TPlayerState::timeLeft = 50.0f;
    game.pressSpace();

    // The house at -301 goes in either mode, which is why the expected street below holds a single
    // house.
    game.program.screen().update(GetParam().flag);

    // Houses, messages, markers and snow are updated in both modes.
    EXPECT_EQ(houseXs(), (std::vector<int>{play ? 595 : 600}));
    EXPECT_EQ(marker.y, 497);
    EXPECT_EQ(marker.rotation, 5);
    EXPECT_EQ(intro.y, introY - 1);
    EXPECT_EQ(flake.y, flakeY + 1);
    // A flake may sway by itself, so its x is only bounded: 2 pixels at most, less than the 5 by
    // which the scroll shifts a marker.
    EXPECT_LE(std::abs(flake.x - flakeX), 2.0f) << "snow is never scrolled";
    // The sleigh, the presents, the play time and the scroll only in play.
    EXPECT_EQ(marker.x, play ? 695 : 700);
    EXPECT_EQ(intro.x, play ? introX - 2 : introX);
    // In play the present flies 5 to the right and the scroll takes the same 5 back, so x ends at
    // 200 in both modes. The flight without the scroll shows in the game-over test, where 600
    // becomes 605.
    EXPECT_EQ(present.x, 200);
    EXPECT_EQ(present.y, play ? 202 : 200);
    EXPECT_EQ(TPlayerState::timeLeft, play ? 50.0f - 0.025f : 50.0f);
    // In play the sleigh has already asked for the press during the step, so nothing is left to
    // count. In the game over the sleigh is not updated and the press is still waiting.
    EXPECT_EQ(Input::keyHits(KEY_SPACE), play ? 0 : 1) << "the press is left unasked";
    if (play) {
        ASSERT_EQ(TPresent::presentList.count(), 2u);
        const TPresent& dropped = *TPresent::presentList.last();
        // The drop point is 300 + 130 = 430; the flight adds 5 and the scroll subtracts 5 before
        // the step ends.
        EXPECT_EQ(dropped.x, 430) << "dropped, moved and scrolled in the same step";
        EXPECT_EQ(dropped.y, 120);
        EXPECT_EQ(dropped.yspeed, 0.1962f);
    } else {
        EXPECT_EQ(TPresent::presentList.count(), 1u);
        EXPECT_EQ(present.yspeed, 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenStepTest,
                         ::testing::Values(Mode{"Play", TScreen::PLAY},
                                           Mode{"GameOver", TScreen::GAME_OVER}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScreenTest, MessageOfAPresentThatEndsMovesInTheSameStep) {
    HeadlessGame game;
    // Without this the intro texts would be counted along with the one message expected below.
    TMessage::releaseAll();
    TPresent::Create(430, 648);
    TPresent::presentList.last()->yspeed = 5.0f;

    // The present moves from (430, 648) by 5 each way and lands below the street. Its message can
    // show the rise and the drift after this one step only if presents are updated before messages
    // and before the scroll.
    game.program.screen().update(TScreen::PLAY);

    // Fell out at (435, 653), then rose by 1 and drifted by 2.
    ASSERT_EQ(TMessage::messageList.count(), 1u);
    EXPECT_EQ(TMessage::messageList.last()->text, "-10s");
    EXPECT_EQ(TMessage::messageList.last()->x, 433);
    EXPECT_EQ(TMessage::messageList.last()->y, 652);
}

TEST_F(ScreenTest, FirstStepBuildsAHouseWithItsMarkersAndMovesThemAtOnce) {
    // Whether the first house has bad kids depends on the seed. Seeds without them are skipped
    // after the position check, and the first one with them settles the test, so the FAIL at the
    // end is reached only when all 100 seeds give none.
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        HeadlessGame game(seed);
        ASSERT_TRUE(THouse::houseList.empty());

        ASSERT_EQ(game.step(), std::nullopt);

        ASSERT_EQ(THouse::houseList.count(), 1u);
        const THouse& house = *THouse::houseList.last();
        // A new house enters at x = 1000 and is scrolled by 5 in the step that built it.
        EXPECT_EQ(house.x, 995);
        if (house.badkids == 0) continue;
        const std::vector<TArgue*> markers = liveObjects(TArgue::argueList);
        ASSERT_EQ(markers.size(), 3u);
        for (const TArgue* marker : markers) {
            EXPECT_EQ(marker->rotation, 5);
            // Relative to the house the markers lie 50 to 300 to the right: 995 + 50 = 1045 and
            // 995 + 300 = 1295. Downwards the range is 47 to 297, because a marker has already
            // risen by 3 in this step.
            EXPECT_GE(marker->x, 1045);
            EXPECT_LE(marker->x, 1295);
            EXPECT_GE(marker->y, house.y + 47);
            EXPECT_LE(marker->y, house.y + 297);
        }
        return;
    }
    FAIL() << "no seed gave a first house with bad kids";
}

TEST_F(ScreenTest, FirstFrameShowsTheFirstHouseAtTheRightEdgeAndTheIntroTexts) {
    HeadlessGame game(1, PlatformTesting::Target::OFFSCREEN);
    game.program.screen().background = solidPicture(1, 1, 0xff000040);
    for (Picture& picture : THouse::houseImages) picture = solidPicture(300, 200, 0xff00c000);
    // A flake drifting over one of the probed pixels would hide the colour expected there.
    TSnowflake::releaseAll();

    ASSERT_EQ(game.step(), std::nullopt);

    const int houseY = THouse::houseList.last()->y;
    // Of the 300 pixels of the house just the columns 995 to 999 are on the scene, so 994 beside
    // it must still show the background.
    EXPECT_EQ(pixel(995, houseY + 100), 0xff00c000u);
    EXPECT_EQ(pixel(999, houseY), 0xff00c000u);
    EXPECT_EQ(pixel(994, houseY + 100), 0xff000040u);
    // Counts pure yellow in the area of the texts instead of comparing glyphs, so the check does
    // not depend on the exact wording or letter shapes.
    int yellow = 0;
    for (int y = 320; y < 365; ++y) {
        for (int x = 490; x < 740; ++x) yellow += pixel(x, y) == 0xffffff00u;
    }
    EXPECT_GT(yellow, 100) << "the intro texts are drawn";
}

// Pictures of one colour stacked at one point, drawn back to front as the game screen does.
TEST_F(ScreenTest, DrawsBackgroundPresentsHousesSleighMessagesMarkersAndSnowInThatOrder) {
    HeadlessGame game(1, PlatformTesting::Target::OFFSCREEN);
    TScreen& screen = game.program.screen();
    TSnowflake::releaseAll();
    TMessage::releaseAll();
    constexpr int X = 320;
    constexpr int Y = 20;

    screen.background = solidPicture(1, 1, 0xff000040);
    for (Picture& picture : TPresent::presentImages) picture = solidPicture(50, 50, 0xffff0000);
    TPresent::Create(X - 20, Y - 20);
    for (Picture& picture : THouse::houseImages) picture = solidPicture(60, 60, 0xff00ff00);
    THouse& house = addHouse(X - 30, Y - 15, 1);
    screen.sleigh.image = solidPicture(40, 40, 0xff0000ff);
    // A lit pixel of the letter H on the point.
    const FontGlyph& glyph = FONT8X16['H' - FONT_FIRST_CODE];
    // Finds the first row of the glyph with ink, then the first lit column in it. The message is
    // shifted back by both, which puts that very pixel on (X, Y); the loop relies on H having ink.
    int inkRow = 0;
    while (std::string(glyph[inkRow]).find('#') == std::string::npos) ++inkRow;
    const int inkColumn = int(std::string(glyph[inkRow]).find('#'));
    TMessage::Create("H", 255, 0, 255, X - inkColumn, Y - inkRow);
    for (Picture& picture : TArgue::argueImages) {
        picture = solidPicture(20, 20, 0xffffff00);
        // The handle is the point of the picture that lands on the marker's position, so 20 x 20
        // pixels with the handle at (10, 10) cover the probed point from all sides.
        picture.setHandle(10, 10);
    }
    TArgue::Create(house);
    TArgue& marker = *TArgue::argueList.last();
    // Create chooses a place around the house, so the marker is moved onto the point by hand and
    // made opaque to show its colour unmixed.
    marker.x = X;
    marker.y = Y;
    marker.alpha = 1.0f;
    TSnowflake::Create(X, Y);
    TSnowflake::snowflakeList.last()->image = solidPicture(9, 9, OPAQUE_WHITE);
    TSnowflake::snowflakeList.last()->image.setHandle(4, 4);

    struct Layer {
        const char* name;
        std::uint32_t colour;
        std::function<void()> takeAway;
    };
    const std::vector<Layer> frontToBack = {
        {"snowflake", OPAQUE_WHITE, [] { TSnowflake::releaseAll(); }},
        {"argue marker", 0xffffff00, [] { TArgue::argueList.clear(); }},
        {"message", 0xffff00ff, [] { TMessage::releaseAll(); }},
        {"sleigh", 0xff0000ff, [&screen] { screen.sleigh.image = Picture(); }},
        {"house", 0xff00ff00, [] { THouse::houseList.clear(); }},
        {"present", 0xffff0000, [] { TPresent::presentList.clear(); }},
        {"background", 0xff000040, [] {}},
    };
    // Draws, checks the front colour, then removes that layer so the next pass sees the one behind
    // it. A layer drawn too early or too late shows the wrong colour in some pass.
    for (const Layer& layer : frontToBack) {
        screen.draw();
        EXPECT_EQ(pixel(X, Y), layer.colour) << "the " << layer.name << " should be in front";
        layer.takeAway();
    }
}

// The world as the game over goes on, seen at each of its waits.
struct Moment {
    std::vector<int> houseXs;
    int presentX, presentY;
    float timeLeft;
    int score;
    // Compared with null only. The message is gone by the time the moments are examined, so its
    // position is copied into the two fields below while it still lives.
    const TMessage* gameOver;
    int gameOverX, gameOverY;
};

TEST_F(ScreenTest, GameOverShowsTheScoreAndHoldsTheStreetUntilTheTextsHaveFaded) {
    HeadlessGame game;
    // Five houses, the oldest due to leave: the street makes room for a new house only once
    // the game over has begun.
    for (const int x : {-301, 100, 200, 300, 400}) addHouse(x, 420, 0);
    TPresent::Create(600, 300);
    TPlayerState::score = 1200;
    // Exactly the time one play step uses up, so the first step ends the play and the game over
    // follows within the same step() call.
    TPlayerState::timeLeft = 0.025f;
    std::vector<Moment> moments;
    game.clock.onSleep = [&moments] {
        const TPresent* present = TPresent::presentList.last();
        const TMessage* gameOver = findMessage("Game over");
        moments.push_back({houseXs(), present ? present->x : -1, present ? present->y : -1,
                           TPlayerState::timeLeft, TPlayerState::score, gameOver,
                           gameOver ? gameOver->x : 0, gameOver ? gameOver->y : 0});
        // The second wait is the first of the game over, when the texts have neither risen nor
        // faded. An ASSERT in this lambda leaves the lambda alone; the game runs on.
        if (moments.size() == 2) {
            ASSERT_NE(gameOver, nullptr);
            EXPECT_EQ(gameOver->red, 255);
            EXPECT_EQ(gameOver->green, 255);
            EXPECT_EQ(gameOver->blue, 0);
            EXPECT_EQ(gameOver->alpha, 2.0f);
            const TMessage* score = findMessage("Deine Punkte: 1200");
            ASSERT_NE(score, nullptr);
            EXPECT_EQ(score->x, 400);
            EXPECT_EQ(score->y, 420);
            EXPECT_EQ(score->red, 255);
            EXPECT_EQ(score->green, 255);
            EXPECT_EQ(score->blue, 0);
        }
    };

    EXPECT_EQ(game.step(), 0);

    // The wait of the play step, then one wait for each of the 201 game-over steps.
    ASSERT_EQ(moments.size(), 202u);
    EXPECT_EQ(moments[0].gameOver, nullptr);
    for (std::size_t i = 1; i < moments.size(); ++i) {
        const Moment& moment = moments[i];
        // Counts from 0 at the first game-over wait, where the text still stands at y = 400. At
        // the last moment, i = 201, it has risen 200 times and stands at y = 200.
        const int gameOverSteps = int(i) - 1;
        ASSERT_NE(moment.gameOver, nullptr) << "at game-over step " << gameOverSteps;
        EXPECT_EQ(moment.gameOverX, 400);
        EXPECT_EQ(moment.gameOverY, 400 - gameOverSteps);
        // The house that leaves makes room for a new one, which enters but does not move.
        std::vector<int> street = {100, 200, 300, 400};
        if (gameOverSteps > 0) street.push_back(1000);
        EXPECT_EQ(moment.houseXs, street);
        EXPECT_EQ(moment.presentX, 605) << "the present hangs where the last play step left it";
        EXPECT_EQ(moment.presentY, 300);
        EXPECT_EQ(moment.timeLeft, 0.0f);
        EXPECT_EQ(moment.score, 1200);
    }
    EXPECT_TRUE(TMessage::messageList.empty());
    EXPECT_EQ(TPresent::presentList.count(), 1u);
}

// What the player does during the game over; none of it changes how the game over ends.
struct Interruption {
    const char* name;
    void (*act)();
};

class GameOverInterruptionTest : public WorldTest,
                                 public ::testing::WithParamInterface<Interruption> {};

TEST_P(GameOverInterruptionTest, GameOverRunsToItsEnd) {
    HeadlessGame game;
    TPlayerState::timeLeft = 0.025f;
    game.clock.onSleep = [&game] {
        // The first wait belongs to the play step, so this one falls well inside the game over,
        // with many steps still to go.
        if (game.clock.sleeps == 50) GetParam().act();
    };

    EXPECT_EQ(game.step(), 0);

    // The same number of waits as in an undisturbed game over: neither a key nor a close request
    // shortens it.
    EXPECT_EQ(game.clock.sleeps, 1 + 201);
    EXPECT_TRUE(TPresent::presentList.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GameOverInterruptionTest,
    ::testing::Values(Interruption{"EscapeHeld",
                                   [] {
                                       // Pressed and not released, so Escape stays down for the
                                       // rest of the game over.
                                       PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false);
                                   }},
                      Interruption{"CloseRequested", [] { PlatformTesting::requestClose(); }},
                      Interruption{"SpacePressed", [] { HeadlessGame::pressSpace(); }}),
    [](const ::testing::TestParamInfo<Interruption>& info) {
        return std::string(info.param.name);
    });

}  // namespace

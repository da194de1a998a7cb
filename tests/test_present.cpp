/*
 * Drives presents through their whole life: created at a point, moved by updateAll, shifted back
 * by scrollAll, then taken out by a chimney, by the bottom of the window or by a direct remove.
 * The results are read from state shared by the whole world, namely the lists of presents, houses
 * and messages and the score and time of TPlayerState. The tests therefore count on starting with
 * empty lists, 80 seconds and no points. Further tests cover the drawing and the random choice of
 * picture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/world_fixture.h"
#include "world/present.h"

namespace {

using PresentTest = WorldTest;

// Gives nullptr for an empty list as well as for two or more presents, so a non-null result also
// proves that exactly one is left. Fetch it again after each update, since an update may take the
// present out.
TPresent* onlyPresent() {
    const std::vector<TPresent*> presents = liveObjects(TPresent::presentList);
    return presents.size() == 1 ? presents.front() : nullptr;
}

// The ASSERT leaves only this helper, not the test that called it. A caller that goes on to read
// the message itself must first make sure that there is one, as the count checks do.
void expectMessage(const TMessage* message, const char* text, int red, int green, int blue) {
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, text);
    EXPECT_EQ(message->red, red);
    EXPECT_EQ(message->green, green);
    EXPECT_EQ(message->blue, blue);
}

TEST_F(PresentTest, FallsInWholePixelsAndLeavesTheWindowAtItsSeventySixthUpdate) {
    TPresent::Create(430, 120);
    std::vector<int> heights;
    // Each round is one game step, update before scroll: the update takes x from 430 to 435 and
    // the scroll takes it back to 430. The height is noted after each update, so heights[0]
    // belongs to update 1.
    for (int update = 1; update <= 75; ++update) {
        TPresent::updateAll();
        TPresent* present = onlyPresent();
        ASSERT_NE(present, nullptr) << "gone at update " << update;
        EXPECT_EQ(present->x, 435) << "the present moves against the scroll";
        heights.push_back(present->y);
        TPresent::scrollAll();
        EXPECT_EQ(present->x, 430) << "and so stays under the sleigh";
    }
    ASSERT_TRUE(TMessage::messageList.empty());

    // It hangs for five updates: whole pixels swallow the first bits of speed.
    const std::vector<int> start(heights.begin(), heights.begin() + 12);
    // The sixth update is the first to show a move, from 120 to 121. Steps of one pixel follow up
    // to 125, then steps of two to 127 and 129.
    EXPECT_EQ(start,
              (std::vector<int>{120, 120, 120, 120, 120, 121, 122, 123, 124, 125, 127, 129}));
    // Compares each step with the one before it, which needs two earlier heights and so starts at
    // 2. Equal steps are allowed because whole pixels hide small gains in speed.
    for (std::size_t i = 2; i < heights.size(); ++i) {
        EXPECT_GE(heights[i] - heights[i - 1], heights[i - 1] - heights[i - 2]) << "update " << i;
    }
    EXPECT_LE(heights.back(), 650);

    TPresent::updateAll();

    EXPECT_TRUE(TPresent::presentList.empty());
    ASSERT_EQ(TMessage::messageList.count(), 1u);
    const TMessage* message = TMessage::messageList.last();
    expectMessage(message, "-10s", 255, 0, 0);
    // The message stands where the last update took the present, past the edge at y 655, and it is
    // not shifted by a scroll because none followed.
    EXPECT_EQ(message->x, 435);
    EXPECT_EQ(message->y, 655);
    // 80 seconds at the start less the 10 of a miss.
    EXPECT_EQ(TPlayerState::timeLeft, 70.0f);
    EXPECT_EQ(TPlayerState::score, 0);
}

// A point where the present stands during the chimney test, relative to the house's top-left
// corner, and whether that is inside the chimney opening.
struct ChimneyPoint {
    int dx;
    int dy;
    bool inside;
};

class ChimneyTest : public WorldTest,
                    public ::testing::WithParamInterface<std::tuple<ChimneyPoint, int>> {};

TEST_P(ChimneyTest, PresentLandsOnlyInsideTheOpening) {
    const auto [point, badkids] = GetParam();
    constexpr int HOUSE_X = 300;
    constexpr int HOUSE_Y = 300;
    addHouse(HOUSE_X, HOUSE_Y, badkids);
    // Its first update moves it 5 to the right and not yet down.
    TPresent::Create(HOUSE_X + point.dx - 5, HOUSE_Y + point.dy);

    // One update is enough to decide. For dx 171 the present starts at 466 and moves to 471, which
    // is 300 + 171, the first column of the opening.
    TPresent::updateAll();

    // Outside the opening the present must fly on untouched, with no message and no change to
    // score or time.
    if (!point.inside) {
        const TPresent* present = onlyPresent();
        ASSERT_NE(present, nullptr);
        EXPECT_EQ(present->x, HOUSE_X + point.dx);
        EXPECT_EQ(present->y, HOUSE_Y + point.dy);
        EXPECT_TRUE(TMessage::messageList.empty());
        EXPECT_EQ(TPlayerState::score, 0);
        EXPECT_EQ(TPlayerState::timeLeft, 80.0f);
        return;
    }
    EXPECT_TRUE(TPresent::presentList.empty());
    ASSERT_EQ(TMessage::messageList.count(), 1u);
    const TMessage* message = TMessage::messageList.last();
    if (badkids == 0) {
        expectMessage(message, "+20s", 0, 255, 0);
        EXPECT_EQ(TPlayerState::score, 100);
        EXPECT_EQ(TPlayerState::timeLeft, 100.0f);
    } else {
        // A house with bad kids takes 30 of the 80 seconds and gives no points.
        expectMessage(message, "-30s", 255, 0, 0);
        EXPECT_EQ(TPlayerState::score, 0);
        EXPECT_EQ(TPlayerState::timeLeft, 50.0f);
    }
    EXPECT_EQ(message->x, HOUSE_X + point.dx);
    EXPECT_EQ(message->y, HOUSE_Y + point.dy);
}

// The opening is x from house.x + 171 to + 252 and y from house.y + 7 to + 25.
INSTANTIATE_TEST_SUITE_P(
    Edges, ChimneyTest,
    ::testing::Combine(::testing::Values(ChimneyPoint{211, 16, true}, ChimneyPoint{170, 16, false},
                                         ChimneyPoint{171, 16, true}, ChimneyPoint{252, 16, true},
                                         ChimneyPoint{253, 16, false}, ChimneyPoint{211, 6, false},
                                         ChimneyPoint{211, 7, true}, ChimneyPoint{211, 25, true},
                                         ChimneyPoint{211, 26, false}),
                       ::testing::Values(0, 1)),
    [](const ::testing::TestParamInfo<std::tuple<ChimneyPoint, int>>& info) {
        // Builds names such as GoodKids_211_16. GoogleTest wants them unique and made of letters,
        // digits and underscores, so a negative offset would break them with its minus sign.
        const ChimneyPoint& point = std::get<0>(info.param);
        return std::string(std::get<1>(info.param) ? "BadKids" : "GoodKids") + "_" +
               std::to_string(point.dx) + "_" + std::to_string(point.dy);
    });

TEST_F(PresentTest, NoChimneyHeightLetsAPresentFallThroughUnseen) {
    // A house under the sleigh's drop point for the whole fall, at every height a house can have.
    for (int houseY = 250; houseY <= 420; ++houseY) {
        // Every update finds the present at x 435, which is 224 + 211 and inside the opening. The
        // opening is 19 rows high, so only a step of more than 19 pixels could jump over it.
        THouse& house = addHouse(224, houseY, 0);
        TPresent::Create(430, 120);
        int updates = 0;
        // A fall past the house ends at update 76, so the limit of 100 only stops a present that
        // never leaves.
        while (!TPresent::presentList.empty() && updates < 100) {
            TPresent::updateAll();
            TPresent::scrollAll();
            ++updates;
        }
        ASSERT_NE(findMessage("+20s"), nullptr) << "fell past the chimney of a house at " << houseY;
        ASSERT_EQ(findMessage("-10s"), nullptr);
        // Without this clearing, an old house could catch the next present, and an old "+20s"
        // would satisfy the check for every later height.
        THouse::houseList.remove(&house);
        TMessage::releaseAll();
    }
}

TEST_F(PresentTest, EveryPresentOfTheStepIsUpdatedWhenSomeLeave) {
    addHouse(300, 300, 0);
    TPresent::Create(100, 648);        // falls out
    TPresent::Create(300 + 206, 316);  // lands in the chimney
    TPresent::Create(600, 200);        // flies on
    TPresent::presentList.forEach([](TPresent& present) { present.yspeed = 4.0f; });
    // The newest present is last in the list. It gets its speed of 0 back, so that it flies on
    // while the other two end in the same update.
    TPresent::presentList.last()->yspeed = 0.0f;

    TPresent::updateAll();

    const TPresent* flying = onlyPresent();
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->x, 605);
    expectMessage(findMessage("-10s"), "-10s", 255, 0, 0);
    expectMessage(findMessage("+20s"), "+20s", 0, 255, 0);
    EXPECT_EQ(TPlayerState::score, 100);
    // 80 - 10 + 20: both ends count, though they fall in one step.
    EXPECT_EQ(TPlayerState::timeLeft, 90.0f);
}

// How a present is taken out, and the message it leaves.
struct Removal {
    int kind;
    const char* text;  // nullptr: no message
    int red, green, blue;
};

class PresentRemovalTest : public WorldTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(PresentRemovalTest, PostsTheMessageOfItsEndWhereItWas) {
    const Removal& removal = GetParam();
    TPresent::Create(123, 456);
    const TPresent* other = TPresent::presentList.last();
    TPresent::Create(10, 10);

    // Removes the newer present at 10, 10. The older one at 123, 456 shows that the right one went
    // and that the message took its place from the removed one.
    TPresent::presentList.last()->remove(removal.kind);

    ASSERT_EQ(TPresent::presentList.count(), 1u);
    EXPECT_EQ(TPresent::presentList.last(), other);
    if (removal.text == nullptr) {
        // Kinds without a message, 3 and -1 here, still take the present out of the list.
        EXPECT_TRUE(TMessage::messageList.empty());
        return;
    }
    ASSERT_EQ(TMessage::messageList.count(), 1u);
    const TMessage* message = TMessage::messageList.last();
    expectMessage(message, removal.text, removal.red, removal.green, removal.blue);
    EXPECT_EQ(message->x, 10);
    EXPECT_EQ(message->y, 10);
    // Taking a present out never scores by itself: the outcome is reported by the caller.
    EXPECT_EQ(TPlayerState::score, 0);
    EXPECT_EQ(TPlayerState::timeLeft, 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresentRemovalTest,
                         ::testing::Values(Removal{TPresent::MISSED, "-10s", 255, 0, 0},
                                           Removal{TPresent::GOOD_CHIMNEY, "+20s", 0, 255, 0},
                                           Removal{TPresent::BAD_CHIMNEY, "-30s", 255, 0, 0},
                                           Removal{3, nullptr, 0, 0, 0},
                                           Removal{-1, nullptr, 0, 0, 0}));

TEST_F(PresentTest, DrawsItsOwnPictureFromTheTopLeftCorner) {
    const std::uint32_t colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    // The colours array must hold at least IMAGECOUNT entries, or this loop reads past its end.
    for (int k = 0; k < TPresent::IMAGECOUNT; ++k) {
        TPresent::presentImages[k] = solidPicture(10, 8, colours[k]);
    }
    TPresent::Create(50, 60);
    TPresent* present = onlyPresent();
    // Overrides the random choice, so that the expected colour is known.
    present->imagenr = 1;
    openOffscreen();

    TPresent::drawAll();

    EXPECT_EQ(pixel(50, 60), colours[1]);
    // A picture of 10 by 8 at 50, 60 covers x 50 to 59 and y 60 to 67. This is its last pixel, and
    // the black ones below lie just outside.
    EXPECT_EQ(pixel(59, 67), colours[1]);
    EXPECT_EQ(pixel(49, 60), OPAQUE_BLACK);
    EXPECT_EQ(pixel(60, 67), OPAQUE_BLACK);
    EXPECT_EQ(pixel(59, 68), OPAQUE_BLACK);
}

TEST_F(PresentTest, PicturesAreChosenAtRandom) {
    std::set<int> pictures;
    // With an even choice among three pictures, the chance that 100 presents miss one of them is
    // far too small to matter.
    for (int i = 0; i < 100; ++i) TPresent::Create(0, 0);
    for (const TPresent* present : liveObjects(TPresent::presentList)) {
        pictures.insert(present->imagenr);
        EXPECT_EQ(present->xspeed, 5.0f);
        EXPECT_EQ(present->yspeed, 0.0f);
    }
    EXPECT_EQ(pictures, (std::set<int>{0, 1, 2}));
}

}  // namespace

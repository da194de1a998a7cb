/*
 * Drives the street through THouse's and TArgue's static lists and compares what is left in them
 * with exact positions and counts. Some tests place houses by hand and run a single update to pin
 * the entry and exit limits; others build many random houses or play thousands of steps to check
 * spread, rhythm and marker ownership. The last one draws a house offscreen and reads pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/world_fixture.h"
#include "world/argue.h"
#include "world/house.h"

namespace {

using HouseTest = WorldTest;

// One step of play for the street alone, in the game screen's order.
void streetStep() {
    // Both updates run before either scroll, so a house built in this step already moves with it
    // and is first seen at 995, while one at -300 passes the exit check and ends the step at -305.
    THouse::updateAll();
    TArgue::updateAll();
    THouse::scrollAll();
    TArgue::scrollAll();
}

TEST_F(HouseTest, NewHouseEntersAtTheRightEdgeWithRandomLooks) {
    constexpr int HOUSES = 2000;
    std::set<int> tops;
    std::set<int> pictures;
    int withBadKids = 0;
    for (int i = 0; i < HOUSES; ++i) {
        const THouse house;
        const std::vector<TArgue*> markers = liveObjects(TArgue::argueList);

        ASSERT_EQ(house.x, 1000);
        ASSERT_EQ(house.chimneyX, 195);
        ASSERT_EQ(house.chimneyY, 16);
        ASSERT_EQ(house.chimneywidth, 83);
        ASSERT_TRUE(house.badkids == 0 || house.badkids == 1) << house.badkids;
        // Only a house with bad kids is marked, and by exactly three markers of its own.
        ASSERT_EQ(markers.size(), house.badkids == 1 ? 3u : 0u);
        for (const TArgue* marker : markers) ASSERT_EQ(marker->house, &house);

        tops.insert(house.y);
        pictures.insert(house.imagenr);
        withBadKids += house.badkids;
        // Markers are added to a shared list, so it is emptied here or the next house's count
        // would include these.
        TArgue::argueList.clear();
    }
    // A std::set is sorted, so its two ends are the smallest and largest tops drawn; both limits
    // must turn up, which pins the range as inclusive.
    EXPECT_EQ(*tops.begin(), 250);
    EXPECT_EQ(*tops.rbegin(), 420);
    EXPECT_EQ(pictures, (std::set<int>{0, 1, 2, 3}));
    // 2000 houses give about 400 with bad kids; 341 to 459 pass, over three standard deviations
    // either way, so chance rarely fails it.
    EXPECT_GT(withBadKids, HOUSES / 5 - 60) << "one house in five has bad kids";
    EXPECT_LT(withBadKids, HOUSES / 5 + 60) << "one house in five has bad kids";
}

// The street before updateAll, by the x of each house in the order they were built, and whether
// a new house has to enter.
struct Street {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    std::vector<int> xs;
    bool newHouse;
};

// WorldTest already brings the gtest base class, so only the parameter interface is added.
class HouseEntryTest : public WorldTest, public ::testing::WithParamInterface<Street> {};

TEST_P(HouseEntryTest, NewHouseEntersWhenTheNewestHasMovedFarEnough) {
    for (const int x : GetParam().xs) addHouse(x, 300, 0);

    THouse::updateAll();

    // Every x in the table is 0 or more, so no house leaves and the list can only grow by the one
    // at 1000.
    std::vector<int> expected = GetParam().xs;
    if (GetParam().newHouse) expected.push_back(1000);
    EXPECT_EQ(houseXs(), expected);
}

// The limit is strict: 500 keeps the street closed, 499 opens it. In the last case the newest
// house, at 0, is far enough left, so only the cap of five refuses another.
INSTANTIATE_TEST_SUITE_P(
    Streets, HouseEntryTest,
    ::testing::Values(Street{"EmptyStreet", {}, true},
                      Street{"NewestRightOfTheMiddle", {600}, false},
                      Street{"NewestAtTheMiddle", {500}, false},
                      Street{"NewestJustLeftOfTheMiddle", {499}, true},
                      Street{"OlderHouseFarLeftDoesNotCount", {100, 600}, false},
                      Street{"NewestCountsWhereverItStands", {600, 100}, true},
                      Street{"FourHouses", {400, 300, 200, 100}, true},
                      Street{"FiveHousesAreTheMost", {400, 300, 200, 100, 0}, false}),
    [](const ::testing::TestParamInfo<Street>& info) { return std::string(info.param.name); });

TEST_F(HouseTest, HouseLeavesOnlyOncePastTheLeftLimitAndTakesItsMarkers) {
    // Built oldest first; the newest stands right of the middle so no house enters.
    THouse& farGone = addHouse(-305, 300, 1);
    THouse& justGone = addHouse(-301, 300, 1);
    THouse& staying = addHouse(-300, 300, 1);
    addHouse(600, 300, 0);
    for (THouse* house : {&farGone, &justGone, &staying}) {
        for (int i = 0; i < 3; ++i) TArgue::Create(*house);
    }

    THouse::updateAll();

    EXPECT_EQ(houseXs(), (std::vector<int>{-300, 600}));
    const std::vector<TArgue*> markers = liveObjects(TArgue::argueList);
    ASSERT_EQ(markers.size(), 3u);
    for (const TArgue* marker : markers) EXPECT_EQ(marker->house, &staying);
}

// Houses move 5 pixels a step. One built in step 1 stands at 500 after step 100, which is not yet
// left of the middle; after step 101 it is at 495, so step 102 builds the next.
TEST_F(HouseTest, StreetGetsAHouseEveryHundredAndOneSteps) {
    std::vector<int> entrySteps;
    std::size_t mostHouses = 0;
    for (int step = 1; step <= 3000; ++step) {
        const THouse* newest = THouse::houseList.last();
        streetStep();
        if (THouse::houseList.last() != newest) {
            entrySteps.push_back(step);
            // Built at the right edge, then moved with this step's scroll.
            EXPECT_EQ(THouse::houseList.last()->x, 995) << "at step " << step;
        }
        mostHouses = std::max(mostHouses, THouse::houseList.count());
        for (const THouse* house : liveObjects(THouse::houseList)) {
            ASSERT_GE(house->x, -305) << "a house stayed past the left limit";
        }
    }

    ASSERT_FALSE(entrySteps.empty());
    for (std::size_t i = 0; i < entrySteps.size(); ++i) {
        EXPECT_EQ(entrySteps[i], 1 + 101 * static_cast<int>(i)) << "house " << i;
    }
    // A house is removed in the 262nd step of its life, and with one entering every 101 steps no
    // more than three overlap.
    EXPECT_EQ(mostHouses, 3u);
}

TEST_F(HouseTest, MarkersNeverOutliveTheirHouse) {
    int badHouses = 0;
    for (int step = 1; step <= 20000; ++step) {
        const THouse* newest = THouse::houseList.last();
        streetStep();
        if (THouse::houseList.last() != newest) badHouses += THouse::houseList.last()->badkids;

        const std::vector<THouse*> houses = liveObjects(THouse::houseList);
        const std::set<const THouse*> live(houses.begin(), houses.end());
        int expectedMarkers = 0;
        for (const THouse* house : houses) expectedMarkers += 3 * house->badkids;
        ASSERT_EQ(TArgue::argueList.count(), std::size_t(expectedMarkers)) << "at step " << step;
        for (const TArgue* marker : liveObjects(TArgue::argueList)) {
            // The marker's house pointer is only looked up, not followed, so a stale one fails the
            // test instead of being read.
            ASSERT_TRUE(live.count(marker->house)) << "a marker of a gone house at step " << step;
        }
    }
    // About 199 houses enter in 20000 steps, so some 40 with bad kids are expected.
    EXPECT_GT(badHouses, 5) << "the street had too few bad-kids houses to show anything";
}

TEST_F(HouseTest, DrawsItsOwnPictureFromTheTopLeftCorner) {
    // Each picture gets its own colour, so drawing the wrong one shows; IMAGECOUNT must not exceed
    // these four entries.
    const std::uint32_t colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00};
    for (int k = 0; k < THouse::IMAGECOUNT; ++k) {
        THouse::houseImages[k] = solidPicture(30, 20, colours[k]);
    }
    THouse& house = addHouse(100, 200, 0);
    house.imagenr = 2;
    openOffscreen();

    house.draw();

    EXPECT_EQ(pixel(100, 200), colours[2]);
    EXPECT_EQ(pixel(129, 219), colours[2]);
    // The 30 by 20 picture covers columns 100 to 129 and rows 200 to 219; these four points lie
    // one pixel outside its corners.
    EXPECT_EQ(pixel(99, 200), OPAQUE_BLACK);
    EXPECT_EQ(pixel(100, 199), OPAQUE_BLACK);
    EXPECT_EQ(pixel(130, 219), OPAQUE_BLACK);
    EXPECT_EQ(pixel(129, 220), OPAQUE_BLACK);
}

}  // namespace

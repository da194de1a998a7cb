/*
 * Checks the markers that TArgue puts around a house: where they appear, how they rise, turn and
 * fade, and how they are drawn. The fixture adds one house to the world that WorldTest sets up,
 * and newMarker hands out a marker at full opacity. The tests then set position and opacity by
 * hand, because creation picks them at random, and call update, scrollAll or draw directly. No
 * game loop runs, so nothing moves unless a test asks for it.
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

// A house with bad kids built by hand, at (300, 200).
class ArgueTest : public WorldTest {
   protected:
    void SetUp() override {
        WorldTest::SetUp();
        housePtr = &addHouse(300, 200, 1);
    }

    // One more marker of the house, starting bright.
    TArgue& newMarker() {
        // Create returns nothing that is used here; the new marker is found as the last in the
        // list.
        TArgue::Create(house());
        TArgue& marker = *TArgue::argueList.last();
        marker.alpha = 1.0f;
        return marker;
    }

    THouse& house() { return *housePtr; }

    THouse* housePtr = nullptr;
};

TEST_F(ArgueTest, AppearsAroundItsHouseAtARandomPlace) {
    // The offsets span 251 values. If they are equally likely, 3000 markers miss a given extreme
    // about 6 times in a million runs.
    constexpr int MARKERS = 3000;
    for (int i = 0; i < MARKERS; ++i) TArgue::Create(house());

    std::set<int> pictures;
    int left = 10000, right = -10000, top = 10000, bottom = -10000;
    float dimmest = 2.0f, brightest = -1.0f;
    for (const TArgue* marker : liveObjects(TArgue::argueList)) {
        ASSERT_EQ(marker->house, &house());
        ASSERT_EQ(marker->rotation, 0);
        ASSERT_GE(marker->alpha, 0.0f);
        ASSERT_LE(marker->alpha, 1.0f);
        pictures.insert(marker->imagenr);
        left = std::min(left, marker->x);
        right = std::max(right, marker->x);
        top = std::min(top, marker->y);
        bottom = std::max(bottom, marker->y);
        dimmest = std::min(dimmest, marker->alpha);
        brightest = std::max(brightest, marker->alpha);
    }
    EXPECT_EQ(pictures, (std::set<int>{0, 1, 2}));
    // The house at (300, 200) plus offsets of 50 to 300 on both axes.
    EXPECT_EQ(left, 350);
    EXPECT_EQ(right, 600);
    EXPECT_EQ(top, 250);
    EXPECT_EQ(bottom, 500);
    // Markers of one house fade out of step.
    EXPECT_LT(dimmest, 0.01f);
    EXPECT_GT(brightest, 0.99f);
}

TEST_F(ArgueTest, RisesSpinsAndScrollsWithTheStreet) {
    TArgue& marker = newMarker();
    marker.x = 400;
    marker.y = 400;
    std::vector<int> angles;
    for (int update = 1; update <= 73; ++update) {
        marker.update();
        angles.push_back(marker.rotation);
        ASSERT_EQ(marker.y, 400 - 3 * update);
        ASSERT_EQ(marker.x, 400);
    }
    // A full turn in 72 updates, and 360 is shown as 0.
    for (int update = 1; update <= 71; ++update) EXPECT_EQ(angles[update - 1], 5 * update);
    // The 72nd update reaches 360 degrees, which has to wrap to 0; the 73rd gives 5 again.
    EXPECT_EQ(angles[71], 0);
    EXPECT_EQ(angles[72], 5);
    // 73 updates at 0.01 each; the tolerance absorbs the error of repeated float subtraction.
    EXPECT_NEAR(marker.alpha, 1.0f - 0.73f, 1e-4f);

    TArgue::scrollAll();
    EXPECT_EQ(marker.x, 395);
}

// A marker's opacity before an update, and whether that update fades it out.
struct Fade {
    float alpha;
    bool fadesOut;
    float alphaAfter;
};

class ArgueFadeTest : public ArgueTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(ArgueFadeTest, FadedMarkerReappearsAroundWhereItsHouseIsNow) {
    TArgue& marker = newMarker();
    marker.x = 400;
    marker.y = 400;
    marker.alpha = GetParam().alpha;
    // The house has moved on since the marker appeared.
    house().x = -2000;
    house().y = 5000;

    marker.update();

    EXPECT_FLOAT_EQ(marker.alpha, GetParam().alphaAfter);
    if (GetParam().fadesOut) {
        // The offsets are again 50 to 300, now from (-2000, 5000). Placement around the old house
        // position would give 350 to 600 instead.
        EXPECT_GE(marker.x, -1950);
        EXPECT_LE(marker.x, -1700);
        EXPECT_GE(marker.y, 5050);
        EXPECT_LE(marker.y, 5300);
    } else {
        EXPECT_EQ(marker.x, 400);
        EXPECT_EQ(marker.y, 397);
    }
}

// The limit lies at zero: 0.01 fades to exactly 0 and the marker stays, while 0.004 and 0 would go
// below it and so return to 1.
INSTANTIATE_TEST_SUITE_P(Opacities, ArgueFadeTest,
                         ::testing::Values(Fade{0.004f, true, 1.0f}, Fade{0.0f, true, 1.0f},
                                           Fade{0.01f, false, 0.0f}, Fade{0.5f, false, 0.49f}));

TEST_F(ArgueTest, ReappearedMarkerFadesOutAgainInAHundredAndOneUpdates) {
    TArgue& marker = newMarker();
    marker.alpha = 0.0f;
    marker.update();
    ASSERT_EQ(marker.alpha, 1.0f);

    int updates = 0;
    float before;
    do {
        // The update that jumps back to 1 ends the loop and is counted: 100 fading updates plus
        // that one make 101. The bound of 1000 stops a marker that never reappears.
        before = marker.alpha;
        marker.update();
        ++updates;
    } while (marker.alpha < before && updates < 1000);

    EXPECT_EQ(updates, 101);
}

TEST_F(ArgueTest, DrawsCentredTurnedAndFadedThenPutsTheDrawingStateBack) {
    // All pictures are replaced because the marker's picture number is random.
    for (Picture& picture : TArgue::argueImages) {
        picture = solidPicture(20, 20, OPAQUE_WHITE);
        picture.setHandle(10, 10);
    }
    TArgue& marker = newMarker();
    marker.x = 100;
    marker.y = 100;
    openOffscreen();
    // These values differ from the marker's own, so the checks at the end notice if draw leaves
    // its opacity or rotation behind.
    Graphics::setColor(255, 255, 255);
    Graphics::setAlpha(0.75f);
    Graphics::setRotation(12.0f);

    marker.rotation = 0;
    marker.alpha = 1.0f;
    marker.draw();
    // With the handle at its centre the square covers 90 to 109 on both axes.
    EXPECT_EQ(pixel(91, 91), OPAQUE_WHITE) << "an unturned square reaches its corners";
    EXPECT_EQ(pixel(109, 109), OPAQUE_WHITE);
    EXPECT_EQ(pixel(89, 100), OPAQUE_BLACK);
    EXPECT_EQ(pixel(110, 100), OPAQUE_BLACK);

    Graphics::cls();
    marker.rotation = 45;
    marker.alpha = 0.5f;
    marker.draw();
    // Pixel (91, 91) has its centre about 12 from the pivot along the diagonal, but after 45
    // degrees the square's edge lies only 10 away in that direction.
    EXPECT_EQ(pixel(91, 91), OPAQUE_BLACK) << "a square turned about its centre leaves them";
    EXPECT_NEAR(double(pixel(100, 100) & 0xff), 127.0, 2.0) << "half opaque white over black";

    EXPECT_EQ(Graphics::rotation(), 12.0f);
    EXPECT_EQ(Graphics::alpha(), 0.75f);
    EXPECT_EQ(Graphics::colorRed(), 255);
    EXPECT_EQ(Graphics::colorGreen(), 255);
    EXPECT_EQ(Graphics::colorBlue(), 255);
}

}  // namespace

/*
 * Checks the sleigh by itself: its place, how presses of Space turn into presents, and its
 * drawing. A test feeds key events to the platform's keyboard, calls update() and counts what has
 * arrived in the shared TPresent::presentList. Nothing else is updated here, so a dropped present
 * stays exactly at the drop point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "tests/harness.h"
#include "tests/world_fixture.h"
#include "world/sleigh.h"

namespace {

class SleighTest : public WorldTest {
   protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before the sleigh is made, whose constructor loads its picture from the
        // source tree.
        enterSourceTree();
        sleigh = std::make_unique<TSleigh>();
    }

    // Held by pointer because a plain member would be constructed before SetUp has run.
    std::unique_ptr<TSleigh> sleigh;
};

TEST_F(SleighTest, HangsAtTheTopWithItsSackAboveTheDropPoint) {
    EXPECT_EQ(sleigh->x, 300);
    EXPECT_EQ(sleigh->y, 0);
    EXPECT_EQ(sleigh->throw_x, 130);
    EXPECT_EQ(sleigh->throw_y, 120);
    EXPECT_GT(sleigh->image.width(), 0) << "media/sleigh.png is loaded";
}

// What the player did with Space before one step, and how many presents that step drops.
struct Keys {
    const char* name;
    std::function<void()> before;
    // Either 0 or 1: several presses before one step still give one present.
    std::size_t presents;
};

class SleighDropTest : public SleighTest, public ::testing::WithParamInterface<Keys> {};

TEST_P(SleighDropTest, DropsAtMostOnePresentPerStep) {
    GetParam().before();

    sleigh->update();

    const std::vector<TPresent*> presents = liveObjects(TPresent::presentList);
    ASSERT_EQ(presents.size(), GetParam().presents);
    for (const TPresent* present : presents) {
        // The sleigh's corner plus its throw offset: 300 + 130 = 430 and 0 + 120 = 120.
        EXPECT_EQ(present->x, 430);
        EXPECT_EQ(present->y, 120);
    }
    // The presses are used up by this step.
    sleigh->update();
    EXPECT_EQ(TPresent::presentList.count(), GetParam().presents);
}

INSTANTIATE_TEST_SUITE_P(Presses, SleighDropTest,
                         ::testing::Values(Keys{"NoPress", [] {}, 0},
                                           Keys{"OnePress",
                                                [] {
                                                    holdSpace();
                                                    releaseSpace();
                                                },
                                                1},
                                           Keys{"PressStillHeld", [] { holdSpace(); }, 1},
                                           Keys{"ThreePressesInOneStep",
                                                [] {
                                                    for (int i = 0; i < 3; ++i) {
                                                        holdSpace();
                                                        releaseSpace();
                                                    }
                                                },
                                                1},
                                           Keys{"HeldWithAutoRepeat",
                                                [] {
                                                    holdSpace();
                                                    for (int i = 0; i < 10; ++i) {
                                                        // The second argument marks the event as an
                                                        // auto-repeat, which must not count as a new press.
                                                        PlatformTesting::keyboard().keyPressed(
                                                            KEY_SPACE, true);
                                                    }
                                                },
                                                1}),
                         [](const ::testing::TestParamInfo<Keys>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SleighTest, EachNewPressDropsAnotherPresent) {
    holdSpace();
    for (int step = 0; step < 5; ++step) sleigh->update();
    EXPECT_EQ(TPresent::presentList.count(), 1u) << "holding Space drops one present";

    // The step with the key up drops nothing; the press after it brings the second present.
    releaseSpace();
    sleigh->update();
    holdSpace();
    sleigh->update();
    // Here the key goes up, down and up again between two steps. It is up at both updates, yet the
    // press in between counts and brings the third present.
    releaseSpace();
    holdSpace();
    releaseSpace();
    sleigh->update();

    EXPECT_EQ(TPresent::presentList.count(), 3u);
}

TEST_F(SleighTest, DrawsItsPictureFromTheTopLeftCorner) {
    // Replaces the loaded picture by one of known size and colour, so the edges can be checked to
    // the pixel.
    sleigh->image = solidPicture(40, 30, 0xff804020);
    openOffscreen();

    sleigh->draw();

    // At (300, 0) a picture of 40 x 30 covers columns 300 to 339 and rows 0 to 29. The first two
    // checks take its opposite corners, the other three the pixels just past its left, right and
    // lower edges.
    EXPECT_EQ(pixel(300, 0), 0xff804020u);
    EXPECT_EQ(pixel(339, 29), 0xff804020u);
    EXPECT_EQ(pixel(299, 0), OPAQUE_BLACK);
    EXPECT_EQ(pixel(340, 0), OPAQUE_BLACK);
    EXPECT_EQ(pixel(300, 30), OPAQUE_BLACK);
}

}  // namespace

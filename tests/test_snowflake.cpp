/*
 * Exercises the life of snowflakes through the shared static TSnowflake list: creation, one step
 * of fall, turn and sway, leaving at the bottom, refilling and drawing. The later tests paint
 * single flakes and compare their pixels with stroke positions worked out separately from the same
 * geometry. Random values are handled either by checking ranges or by seeding Random so that a
 * wanted draw comes first. Flakes made through Create or init are reached through the list, so
 * tests that need one particular flake read it as the last entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "effects/snowflake.h"
#include "tests/world_fixture.h"

namespace {

using SnowflakeTest = WorldTest;

// Dereferences last() unchecked, so a flake must have been created and still be in the list.
TSnowflake& newestFlake() {
    return *TSnowflake::snowflakeList.last();
}

// Fits only a flake that has not been updated yet, because update() raises rotation by one each
// step. The handle is halved as an integer before the cast: a 25 pixel flake has its handle at 12,
// not 12.5.
void expectWellFormed(const TSnowflake& flake) {
    const int size = flake.image.width();
    EXPECT_EQ(flake.image.height(), size);
    EXPECT_GE(size, 10);
    EXPECT_LE(size, 25);
    EXPECT_EQ(flake.image.handleX(), float(size / 2));
    EXPECT_EQ(flake.image.handleY(), float(size / 2));
    EXPECT_EQ(flake.rotation, 0);
    EXPECT_GE(flake.siny, 0);
    EXPECT_LE(flake.siny, 360);
}

TEST_F(SnowflakeTest, SnowfallStartsWithFiftyFlakesOverTheWholeWindow) {
    TSnowflake::init();

    const std::vector<TSnowflake*> flakes = liveObjects(TSnowflake::snowflakeList);
    ASSERT_EQ(flakes.size(), 50u);
    std::vector<float> heights;
    for (const TSnowflake* flake : flakes) {
        expectWellFormed(*flake);
        EXPECT_GE(flake->x, 0.0f);
        EXPECT_LE(flake->x, 1000.0f);
        EXPECT_GE(flake->y, 0.0f);
        EXPECT_LE(flake->y, 650.0f);
        // Whole heights are exact in a float, so the later comparison with heights[i] + 1 needs no
        // tolerance.
        EXPECT_EQ(flake->y, std::floor(flake->y));
        heights.push_back(flake->y);
    }
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*highest - *lowest, 400.0f) << "the first flakes are spread over the window";

    TSnowflake::updateAll();

    // None falls out in the first step, so none is made.
    EXPECT_EQ(liveObjects(TSnowflake::snowflakeList), flakes);
    for (std::size_t i = 0; i < flakes.size(); ++i) EXPECT_EQ(flakes[i]->y, heights[i] + 1.0f);
}

TEST_F(SnowflakeTest, NewFlakeTakesItsGivenPlaceOrARandomOneOnTheTopEdge) {
    TSnowflake::Create(123, 45);
    EXPECT_EQ(newestFlake().x, 123.0f);
    EXPECT_EQ(newestFlake().y, 45.0f);
    expectWellFormed(newestFlake());
    TSnowflake::releaseAll();

    std::set<int> sizes;
    // Each bound starts at the opposite edge, so the first flake already replaces both.
    float left = 1000, right = 0;
    for (int i = 0; i < 500; ++i) {
        // A place of 0, 0 asks for a random x on the top edge, while 500, 0 in the tests below
        // keeps its x.
        TSnowflake::Create(0, 0);
        const TSnowflake& flake = newestFlake();
        expectWellFormed(flake);
        EXPECT_EQ(flake.y, 0.0f);
        EXPECT_EQ(flake.x, std::floor(flake.x));
        left = std::min(left, flake.x);
        right = std::max(right, flake.x);
        sizes.insert(flake.image.width());
    }
    EXPECT_EQ(*sizes.begin(), 10);
    EXPECT_EQ(*sizes.rbegin(), 25);
    EXPECT_LT(left, 20.0f);
    EXPECT_GT(right, 980.0f);
    EXPECT_GE(left, 0.0f);
    EXPECT_LE(right, 1000.0f);
}

TEST_F(SnowflakeTest, FallsTurnsAndSwaysBackInThreeHundredSixtySteps) {
    TSnowflake::Create(500, 0);
    TSnowflake& flake = newestFlake();
    float widest = 0;
    // Runs past 360 so that a rotation wrapping at a full turn would be caught.
    for (int step = 1; step <= 400; ++step) {
        const float before = flake.x;
        flake.update();
        ASSERT_EQ(flake.y, float(step));
        ASSERT_EQ(flake.rotation, step) << "turns on without wrapping";
        ASSERT_LE(std::fabs(flake.x - before), 2.0f);
        widest = std::max(widest, std::fabs(flake.x - 500.0f));
        // Over a full circle the sines cancel, leaving only the rounding gathered in the float x.
        if (step == 360) {
            EXPECT_NEAR(flake.x, 500.0f, 0.05f) << "one whole sway";
        }
    }
    EXPECT_GT(widest, 20.0f) << "the flake sways";
}

// The sway's phase, and how far the first fall from the top edge moves a flake sideways: the
// sines of the phase and of the degree before it.
struct Sway {
    int siny;
    float dx;
};

class SnowflakeSwayTest : public WorldTest, public ::testing::WithParamInterface<Sway> {};

TEST_P(SnowflakeSwayTest, SwaysByTheSinesOfItsPhase) {
    TSnowflake::Create(500, 0);
    TSnowflake& flake = newestFlake();
    // Replaces the phase Create chose, so the sideways move of the next update is fixed.
    flake.siny = GetParam().siny;

    flake.update();

    // Floats near 500 are about 0.00003 apart, so the tolerance covers a few roundings.
    EXPECT_NEAR(flake.x - 500.0f, GetParam().dx, 1e-4f);
}

// Each dx equals sin(siny) + sin(siny + 1) in degrees: 90 gives 1 + 0.999848 = 1.999848, and 359
// gives -0.017452 + 0.
INSTANTIATE_TEST_SUITE_P(Phases, SnowflakeSwayTest,
                         ::testing::Values(Sway{0, 0.017452f}, Sway{90, 1.999848f},
                                           Sway{180, -0.017452f}, Sway{269, -1.999848f},
                                           Sway{359, -0.017452f}));

TEST_F(SnowflakeTest, FlakeFromTheTopFallsOutAfterSixHundredEightyOneSteps) {
    TSnowflake::Create(500, 0);
    int steps = 0;
    while (!TSnowflake::snowflakeList.empty() && steps < 1000) {
        // Updates the flakes directly, because updateAll() also refills the list and it would
        // never become empty. The height equals the step count, so the flake is still there at 680
        // and leaves on reaching 681.
        TSnowflake::snowflakeList.forEach([](TSnowflake& flake) { flake.update(); });
        ++steps;
    }
    EXPECT_EQ(steps, 681);
}

TEST_F(SnowflakeTest, OneFallenFlakeIsReplacedPerStepAtTheTopEdge) {
    TSnowflake::init();
    std::vector<TSnowflake*> flakes = liveObjects(TSnowflake::snowflakeList);
    // One more step takes these two to 681 and out of the list, so their pointers are not used
    // after the next update.
    flakes[3]->y = 680.0f;
    flakes[30]->y = 680.0f;

    TSnowflake::updateAll();
    // 50 flakes less two fallen plus one new one. The new flake is still at height 0, so it does
    // not fall in the step that makes it.
    EXPECT_EQ(TSnowflake::snowflakeList.count(), 49u);
    const TSnowflake* first = TSnowflake::snowflakeList.last();
    EXPECT_EQ(first->y, 0.0f);

    TSnowflake::updateAll();
    EXPECT_EQ(TSnowflake::snowflakeList.count(), 50u);
    EXPECT_EQ(first->y, 1.0f);
    EXPECT_EQ(newestFlake().y, 0.0f);

    TSnowflake::updateAll();
    EXPECT_EQ(TSnowflake::snowflakeList.count(), 50u);
}

TEST_F(SnowflakeTest, DrawsCentredOnItsPlaceThenPutsTheRotationBack) {
    TSnowflake::Create(100, 100);
    TSnowflake& flake = newestFlake();
    flake.image = solidPicture(25, 25, OPAQUE_WHITE);
    flake.image.setHandle(12, 12);
    openOffscreen();
    // Were this rotation applied to the flake, the corner at 88, 88 would stay black and 87, 100
    // would turn white, so the pixels below also show that the flake's own rotation of 0 is used.
    Graphics::setRotation(30.0f);

    flake.draw();

    // With the handle at 12 the 25 pixels run from 100 - 12 = 88 to 112, which makes 87 and 113
    // the first ones outside.
    EXPECT_EQ(pixel(88, 88), OPAQUE_WHITE);
    EXPECT_EQ(pixel(112, 112), OPAQUE_WHITE);
    EXPECT_EQ(pixel(87, 100), OPAQUE_BLACK);
    EXPECT_EQ(pixel(113, 100), OPAQUE_BLACK);
    EXPECT_EQ(Graphics::rotation(), 30.0f);
}

// The painted pictures. makeflake's only random draw is the number of arms, so a seed that
// gives that draw paints a flake with the arms wanted.
Picture paintedFlake(int size, int arms) {
    // The search has no upper limit, so arms must lie within 5 to 8 or it never ends.
    for (std::uint64_t seed = 1;; ++seed) {
        Random::seed(seed);
        if (Random::rand(5, 8) != arms) continue;
        TSnowflake flake;
        flake.image = Picture::blank(size, size);
        // The trial draw used up the first number, so the same seed is set again right before
        // makeflake. A draw in between would change the number of arms.
        Random::seed(seed);
        flake.makeflake(size);
        // Returning a member of a local object does not move it implicitly, hence the explicit
        // move.
        return std::move(flake.image);
    }
}

double sinDeg(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180.0);
}
double cosDeg(double degrees) {
    return std::cos(degrees * std::numbers::pi / 180.0);
}

struct Point {
    double x, y;
};

// Where the strokes of a flake run, before truncation to pixels: each arm from the centre, and
// at every fifth pixel of it the two side branches.
std::vector<Point> strokePoints(int size, int arms) {
    const int half = size / 2;
    std::vector<Point> points;
    for (int a = 1; a <= arms; ++a) {
        // Integer division: seven arms stand 51 degrees apart and the last is at 357, while 5, 6
        // and 8 arms end at exactly 360. Angle 0 points straight down, since y grows downwards.
        const double angle = a * (360 / arms);
        for (int j = 1; j <= half - 2; ++j) {
            const Point arm{half + sinDeg(angle) * j, half + cosDeg(angle) * j};
            points.push_back(arm);
            if (j % 5 != 0) continue;
            // Branches grow with the distance from the centre: two pixels long at j = 5, five at j
            // = 10.
            for (int k = 1; k <= j / 2; ++k) {
                points.push_back({std::floor(arm.x) - cosDeg(angle + 30) * k,
                                  std::floor(arm.y) + sinDeg(angle + 30) * k});
                points.push_back({std::floor(arm.x) + cosDeg(angle - 30) * k,
                                  std::floor(arm.y) - sinDeg(angle - 30) * k});
            }
        }
    }
    return points;
}

// The one pixel of slack absorbs rounding: the sine of 360 degrees is not exactly 0 in floating
// point, so a coordinate meant to be 12 may floor to 11.
bool nearPoint(int x, int y, const Point& point) {
    return std::abs(x - int(std::floor(point.x))) <= 1 &&
           std::abs(y - int(std::floor(point.y))) <= 1;
}

class FlakePictureTest : public WorldTest,
                         public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(FlakePictureTest, WhiteStrokesOnTransparentAlongArmsAndBranches) {
    const auto [size, arms] = GetParam();
    const int half = size / 2;
    const Picture picture = paintedFlake(size, arms);
    const std::vector<Point> strokes = strokePoints(size, arms);

    int white = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t argb = PlatformTesting::pixel(picture, x, y);
            if (x == half && y == half) {
                EXPECT_TRUE(argb == OPAQUE_BLACK || argb == OPAQUE_WHITE)
                    << "the centre is painted";
                continue;
            }
            if (argb == 0) continue;
            ASSERT_EQ(argb, OPAQUE_WHITE) << "at " << x << ", " << y;
            ++white;
            const bool onStroke = std::any_of(strokes.begin(), strokes.end(),
                                              [&](const Point& p) { return nearPoint(x, y, p); });
            EXPECT_TRUE(onStroke) << "stray pixel at " << x << ", " << y;
        }
    }
    // Every stroke point well inside the picture is painted.
    for (const Point& point : strokes) {
        // Points at the border are left out because second branches stop short of the right and
        // bottom edges.
        if (point.x < 1 || point.y < 1 || point.x >= size - 1 || point.y >= size - 1) continue;
        bool painted = false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(std::floor(point.x)) + dx;
                const int y = int(std::floor(point.y)) + dy;
                if (x >= 0 && y >= 0 && x < size && y < size &&
                    PlatformTesting::pixel(picture, x, y) != 0) {
                    painted = true;
                }
            }
        }
        EXPECT_TRUE(painted) << "nothing painted near " << point.x << ", " << point.y;
    }
    // Size 13 has arms of 6 - 2 = 4 pixels, which never reach the first branching point at 5; size
    // 14 is the smallest tested that does. Strokes may share pixels near the centre, so the bare
    // count is only an upper limit.
    if (half - 2 < 5) {
        EXPECT_LE(white, arms * (half - 2)) << "a small flake has bare arms";
    } else {
        EXPECT_GT(white, arms * (half - 2)) << "a flake of " << size << " has side branches";
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndArms, FlakePictureTest,
                         ::testing::Combine(::testing::Values(10, 13, 14, 19, 20, 25),
                                            ::testing::Values(5, 6, 7, 8)));

TEST_F(SnowflakeTest, SecondBranchesStopOnePixelShortOfTheRightAndBottomEdges) {
    for (int arms = 5; arms <= 8; ++arms) {
        const Picture picture = paintedFlake(25, arms);
        // The arm straight down ends at (12, 22); its first branch reaches the bottom row to
        // the left, the second would reach it to the right.
        std::vector<int> bottomRow;
        for (int x = 0; x < 25; ++x) {
            if (PlatformTesting::pixel(picture, x, 24) != 0) bottomRow.push_back(x);
        }
        // With seven arms the lowest one, at 357 degrees, ends in row 21 and its branches reach
        // only row 23 by strokePoints, so an empty bottom row is allowed.
        if (arms != 7) {
            EXPECT_FALSE(bottomRow.empty()) << arms << " arms";
        }
        for (const int x : bottomRow) EXPECT_LT(x, 12) << arms << " arms";
    }
    // With eight arms the arm to the right ends at (22, 12) and the same holds for the last
    // column: the first branch reaches it below the arm, the second not above.
    const Picture picture = paintedFlake(25, 8);
    std::vector<int> rightColumn;
    for (int y = 0; y < 25; ++y) {
        if (PlatformTesting::pixel(picture, 24, y) != 0) rightColumn.push_back(y);
    }
    // Without this an empty column would let the loop below pass unchecked. By strokePoints the
    // first branch gets there at k = 4: x = 22 + 0.5 * 4 = 24, in row 15.
    EXPECT_FALSE(rightColumn.empty());
    for (const int y : rightColumn) EXPECT_GT(y, 12);
}

}  // namespace

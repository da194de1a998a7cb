// The shipped pictures in media/ must fit the numbers the game's rules are built on: where a
// present falls into a chimney, where it leaves the sleigh, and how large things are. The art
// is drawn to these numbers, so these tests catch a picture that was redrawn or re-rendered off
// by a few pixels before a player sees presents bounce off thin air.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/pictures/png_decoder.h"
#include "scene/scene.h"

namespace {

constexpr int ALPHA_SHIFT = 24;
constexpr std::uint32_t RGB_MASK = 0x00FFFFFF;
constexpr std::uint32_t OPAQUE = 0xFF;
constexpr std::uint32_t TRANSPARENT = 0x00;

// A house's top is placed between rows 250 and 420 of the window and the house must still
// reach the bottom edge; a new house enters every 505 pixels, and a little gap must remain.
constexpr int HOUSE_MIN_HEIGHT = Scene::HEIGHT - 250;
constexpr int HOUSE_MAX_WIDTH = 480;

// A present scores when it falls into the chimney opening: columns [195, 278) of the house
// picture, starting at row 16. Houses are drawn over presents, so the opening must be empty
// above that row and solid from it on, or the present would not seem to go down the chimney.
constexpr int OPENING_LEFT = 195;
constexpr int OPENING_RIGHT = 278;  // one past the opening's last column
constexpr int OPENING_TOP = 16;
// The snow on the rim walls rises beside the opening; these rows of it pin the opening's
// sides to exact columns.
constexpr int RIM_SNOW_TOP = 10;

// Presents leave the sleigh 130 pixels right of and 120 below its top left corner; the sleigh
// must be drawn there so that they seem to drop out of it, not appear from the sky.
constexpr int SLEIGH_LEFT = 300;  // the sleigh's top left corner in the window, on its top row
constexpr int DROP_X = 130;
constexpr int DROP_Y = 120;
constexpr int PRESENT_SIZE = 50;  // the chimney check is centred for a present this wide

// Argue signs spin around their centre, so they stay small and nearly square.
constexpr int ARGUE_MIN_SIZE = 40;
constexpr int ARGUE_MAX_SIZE = 64;
constexpr int ARGUE_MAX_SKEW = 8;

constexpr int ICON_SIZE = 64;

DecodedImage load(const std::string& name) {
    return PngDecoder::decodeFile(std::string(MEDIA_DIR) + "/" + name + ".png");
}

std::uint32_t pixelAt(const DecodedImage& image, int x, int y) {
    return image.argb[static_cast<std::size_t>(y) * image.width + x];
}

std::uint32_t alphaAt(const DecodedImage& image, int x, int y) {
    return pixelAt(image, x, y) >> ALPHA_SHIFT;
}

// Names each parameterised case after its picture, so a failure says which one at once.
std::string pictureName(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

// ---------------------------------------------------------------------------------------------
// Houses: one table, since all four must meet the same chimney numbers.

class HousePicture : public testing::TestWithParam<const char*> {
   protected:
    void SetUp() override { image = load(GetParam()); }
    DecodedImage image;
};

TEST_P(HousePicture, ReachesTheBottomOfTheWindowAndLeavesAGapToTheNextHouse) {
    EXPECT_GE(image.height, HOUSE_MIN_HEIGHT);
    EXPECT_LT(image.width, HOUSE_MAX_WIDTH);
    EXPECT_GT(image.width, OPENING_RIGHT);
}

TEST_P(HousePicture, HasNothingAboveTheChimneyOpening) {
    for (int y = 0; y < OPENING_TOP; ++y) {
        for (int x = OPENING_LEFT; x < OPENING_RIGHT; ++x) {
            ASSERT_EQ(alphaAt(image, x, y), TRANSPARENT) << "at " << x << "," << y;
        }
    }
}

TEST_P(HousePicture, HidesThePresentFromTheOpeningsTopRowOn) {
    for (int x = OPENING_LEFT; x < OPENING_RIGHT; ++x) {
        ASSERT_EQ(alphaAt(image, x, OPENING_TOP), OPAQUE) << "at column " << x;
    }
}

TEST_P(HousePicture, HasRimWallsRightBesideTheOpening) {
    // Solid columns just outside the opening, above its top row: with the transparent block
    // inside it, the opening cannot have moved a single pixel sideways.
    for (int y = RIM_SNOW_TOP; y < OPENING_TOP; ++y) {
        EXPECT_EQ(alphaAt(image, OPENING_LEFT - 1, y), OPAQUE) << "left wall, row " << y;
        EXPECT_EQ(alphaAt(image, OPENING_RIGHT, y), OPAQUE) << "right wall, row " << y;
    }
}

TEST_P(HousePicture, IsSolidAlongItsBottomRow) {
    // The bottom row is the lowest a house shows; holes there would let the ground through.
    const int margin = 40;
    for (int x = margin; x < image.width - margin; ++x) {
        ASSERT_EQ(alphaAt(image, x, image.height - 1), OPAQUE) << "at column " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Media, HousePicture,
                         testing::Values("house1", "house2", "house3", "house4"), pictureName);

// ---------------------------------------------------------------------------------------------
// Every sprite is drawn with smooth filtering and some rotate, so the colour of its transparent
// pixels shows at its edges: black there would draw a dark fringe around the shape.

class SpritePicture : public testing::TestWithParam<const char*> {};

TEST_P(SpritePicture, HasNoBlackTransparentPixelsAtItsEdges) {
    const DecodedImage image = load(GetParam());
    int edgePixels = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (alphaAt(image, x, y) != TRANSPARENT) continue;
            const bool nextToShape =
                (x > 0 && alphaAt(image, x - 1, y) != TRANSPARENT) ||
                (x + 1 < image.width && alphaAt(image, x + 1, y) != TRANSPARENT) ||
                (y > 0 && alphaAt(image, x, y - 1) != TRANSPARENT) ||
                (y + 1 < image.height && alphaAt(image, x, y + 1) != TRANSPARENT);
            if (!nextToShape) continue;
            ++edgePixels;
            ASSERT_NE(pixelAt(image, x, y) & RGB_MASK, 0u) << "black at " << x << "," << y;
        }
    }
    // A sprite without transparent edges would pass without checking anything.
    EXPECT_GT(edgePixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Media, SpritePicture,
                         testing::Values("house1", "house2", "house3", "house4", "sleigh",
                                         "present1", "present2", "present3", "argue1", "argue2",
                                         "argue3", "icon"),
                         pictureName);

// ---------------------------------------------------------------------------------------------
// The rest, one picture at a time.

TEST(MediaPictures, BackgroundFillsTheWindowWithoutHoles) {
    const DecodedImage image = load("background");
    ASSERT_EQ(image.width, Scene::WIDTH);  // the window the background is stretched over
    ASSERT_EQ(image.height, Scene::HEIGHT);
    // An opaque picture's pure black pixels would be loaded as transparent: the sky would
    // have holes through which the last frame shows.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            ASSERT_EQ(alphaAt(image, x, y), OPAQUE) << "at " << x << "," << y;
        }
    }
}

TEST(MediaPictures, SleighCoversThePointPresentsDropFrom) {
    const DecodedImage image = load("sleigh");
    ASSERT_GT(image.width, DROP_X + PRESENT_SIZE);
    ASSERT_GT(image.height, DROP_Y);
    // The floor of the sleigh spans the width of a present just above the drop point.
    const int floorDepth = 24;
    for (int y = DROP_Y - floorDepth; y < DROP_Y; ++y) {
        for (int x = DROP_X; x < DROP_X + PRESENT_SIZE; ++x) {
            ASSERT_EQ(alphaAt(image, x, y), OPAQUE) << "at " << x << "," << y;
        }
    }
    // It never moves, so all of it must fit in the window to the right of its corner.
    EXPECT_LE(image.width, Scene::WIDTH - SLEIGH_LEFT);
}

TEST(MediaPictures, PresentsAreFiftyPixelsSquare) {
    for (const char* name : {"present1", "present2", "present3"}) {
        const DecodedImage image = load(name);
        EXPECT_EQ(image.width, PRESENT_SIZE) << name;
        EXPECT_EQ(image.height, PRESENT_SIZE) << name;
        EXPECT_EQ(alphaAt(image, PRESENT_SIZE / 2, PRESENT_SIZE / 2), OPAQUE) << name;
    }
}

TEST(MediaPictures, ArgueSignsAreSmallAndNearlySquare) {
    for (const char* name : {"argue1", "argue2", "argue3"}) {
        const DecodedImage image = load(name);
        EXPECT_GE(image.width, ARGUE_MIN_SIZE) << name;
        EXPECT_LE(image.width, ARGUE_MAX_SIZE) << name;
        EXPECT_GE(image.height, ARGUE_MIN_SIZE) << name;
        EXPECT_LE(image.height, ARGUE_MAX_SIZE) << name;
        EXPECT_LE(std::abs(image.width - image.height), ARGUE_MAX_SKEW) << name;
        // They spin around their centre, which must therefore be part of the sign.
        EXPECT_EQ(alphaAt(image, image.width / 2, image.height / 2), OPAQUE) << name;
    }
}

TEST(MediaPictures, IconIsSixtyFourPixelsSquare) {
    const DecodedImage image = load("icon");
    EXPECT_EQ(image.width, ICON_SIZE);
    EXPECT_EQ(image.height, ICON_SIZE);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/display/scene_box.h"
#include "scene/scene.h"

namespace {

constexpr int W = Scene::WIDTH;
constexpr int H = Scene::HEIGHT;

struct FitCase {
    int outputWidth, outputHeight;
    SceneBox box;
};

// Windows as players get them: the window itself, full screen, resized by hand, tiled by sway,
// tiny, a HiDPI drawable of twice the size, and outputs taller than the scene.
constexpr FitCase CASES[] = {
    {1000, 650, {0, 0, 1000, 650}},      // 650 of 650: nothing left over
    {1920, 1080, {129, 0, 1662, 1080}},  // 1080 * 1000 / 650 = 1661.5
    {1400, 900, {7, 0, 1385, 900}},      // 900 * 1000 / 650 = 1384.6
    {1276, 773, {43, 0, 1189, 773}},     // 773 * 1000 / 650 = 1189.2
    {120, 80, {0, 1, 120, 78}},          // 120 * 650 / 1000 = 78
    {2000, 1300, {0, 0, 2000, 1300}},    // twice the scene
    {1000, 2000, {0, 675, 1000, 650}},   // a tall output: bars above and below
    {1, 1, {0, 0, 1, 1}},                // a sliver still shows a pixel
    {0, 0, {0, 0, 0, 0}},                // a window with no drawable at all
};

class SceneBoxFitTest : public testing::TestWithParam<FitCase> {};

TEST_P(SceneBoxFitTest, FitsTheSceneLargestAndCentred) {
    const FitCase& c = GetParam();
    EXPECT_EQ(SceneBox::fitting(W, H, c.outputWidth, c.outputHeight), c.box)
        << c.outputWidth << " x " << c.outputHeight;
}

INSTANTIATE_TEST_SUITE_P(Outputs, SceneBoxFitTest, testing::ValuesIn(CASES));

// Every output from 1 x 1 to well past full screen, in steps that meet odd and even sizes: the
// box lies inside, keeps the scene's shape to within a pixel's rounding, touches both edges of
// the tighter side and leaves margins that differ by one pixel at most.
TEST(SceneBoxTest, EveryOutputHoldsTheWholeSceneInItsShape) {
    for (int width = 1; width <= 2600; width += 37) {
        for (int height = 1; height <= 1700; height += 23) {
            const SceneBox box = SceneBox::fitting(W, H, width, height);
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_GE(box.x, 0);
            ASSERT_GE(box.y, 0);
            ASSERT_LE(box.x + box.w, width);
            ASSERT_LE(box.y + box.h, height);
            const bool widthFilled = box.w == width;
            const bool heightFilled = box.h == height;
            ASSERT_TRUE(widthFilled || heightFilled);
            // w / h = W / H, to within half a pixel of the side that was worked out.
            const double exactHeight = static_cast<double>(box.w) * H / W;
            const double exactWidth = static_cast<double>(box.h) * W / H;
            if (widthFilled && box.h > 1) {
                EXPECT_LE(std::abs(box.h - exactHeight), 0.5);
            }
            if (!widthFilled && box.w > 1) {
                EXPECT_LE(std::abs(box.w - exactWidth), 0.5);
            }
            EXPECT_LE(std::abs((width - box.x - box.w) - box.x), 1);
            EXPECT_LE(std::abs((height - box.y - box.h) - box.y), 1);
        }
    }
}

TEST(SceneBoxTest, FillsOnlyAnOutputOfItsOwnSize) {
    EXPECT_TRUE(SceneBox::fitting(W, H, W, H).fills(W, H));
    EXPECT_FALSE(SceneBox::fitting(W, H, W + 1, H).fills(W + 1, H));
    EXPECT_FALSE(SceneBox::fitting(W, H, 2 * W, 2 * H + 1).fills(2 * W, 2 * H + 1));
}

TEST(SceneBoxTest, LetterboxIsOpaqueAndNotBlack) {
    EXPECT_EQ(LETTERBOX_COLOR >> 24, 0xffu);
    EXPECT_NE(LETTERBOX_COLOR & 0xffffffu, 0u);
}

}  // namespace

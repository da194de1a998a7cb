#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/scene_box.h"
#include "platform/display/scene_scaler.h"

namespace {

constexpr int BYTES_PER_PIXEL = 4;
constexpr std::uint8_t UNTOUCHED = 0xa5;  // what the target holds where nothing may be written
constexpr std::uint32_t NOISE_SEED = 12345;
// Rows padded past their pixels, as SDL's surfaces and framebuffers may be.
constexpr int ROW_PADDING = 12;

// An image of 32-bit pixels with padded rows.
struct Image {
    Image(int width, int height, std::uint8_t fill = 0)
        : width(width),
          height(height),
          pitch(width * BYTES_PER_PIXEL + ROW_PADDING),
          bytes(static_cast<std::size_t>(pitch) * height, fill) {}

    std::uint8_t& at(int x, int y, int c) {
        return bytes[static_cast<std::size_t>(y) * pitch + x * BYTES_PER_PIXEL + c];
    }
    std::uint8_t at(int x, int y, int c) const {
        return bytes[static_cast<std::size_t>(y) * pitch + x * BYTES_PER_PIXEL + c];
    }
    PixelRows rows() { return {bytes.data(), width, height, pitch}; }

    int width, height, pitch;
    std::vector<std::uint8_t> bytes;
};

Image noise(int width, int height) {
    Image image(width, height);
    std::uint32_t state = NOISE_SEED;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < BYTES_PER_PIXEL; ++c) {
                state = state * 1664525u + 1013904223u;  // a linear congruential generator
                image.at(x, y, c) = static_cast<std::uint8_t>(state >> 24);
            }
        }
    }
    return image;
}

// Plain bilinear in doubles, from the definition: the output pixel's centre mapped into the
// source, held to the outermost pixels' centres, mixed from its four neighbours.
double sourcePosition(int output, int outputs, int inputs) {
    const double centre = (output + 0.5) * inputs / outputs - 0.5;
    return std::clamp(centre, 0.0, inputs - 1.0);
}

struct Across {
    double value;
    double step;  // between the two pixels mixed
};

Across across(const Image& source, int y, double x, int c) {
    const int left = static_cast<int>(x);
    const int right = std::min(left + 1, source.width - 1);
    const double f = x - left;
    const double l = source.at(left, y, c);
    const double r = source.at(right, y, c);
    return {l * (1 - f) + r * f, std::abs(r - l)};
}

struct Expected {
    double value;
    double tolerance;
};

// The scaler samples in quarters of a pixel across and eighths down: its result may stray from
// exact bilinear by half a quarter of the difference between the pixels mixed across, half an
// eighth of that down, and by the rounding of its five halving steps.
constexpr double ROUNDING = 3.0;
constexpr double HALF_QUARTERS = 8.0;
constexpr double HALF_EIGHTHS = 16.0;

Expected bilinear(const Image& source, int outWidth, int outHeight, int x, int y, int c) {
    const double sx = sourcePosition(x, outWidth, source.width);
    const double sy = sourcePosition(y, outHeight, source.height);
    const int top = static_cast<int>(sy);
    const int bottom = std::min(top + 1, source.height - 1);
    const double f = sy - top;
    const Across upper = across(source, top, sx, c);
    const Across lower = across(source, bottom, sx, c);
    const double acrossStep = std::max(upper.step, lower.step);
    const double downStep = std::abs(lower.value - upper.value);
    return {upper.value * (1 - f) + lower.value * f,
            ROUNDING + acrossStep / HALF_QUARTERS + downStep / HALF_EIGHTHS};
}

// Compares each byte of the box with bilinear and checks that nothing outside it was written.
void expectScaled(const Image& source, const Image& target, const SceneBox& box) {
    int wrong = 0;
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            for (int c = 0; c < BYTES_PER_PIXEL; ++c) {
                const int got = target.at(x, y, c);
                if (!inside) {
                    if (got != UNTOUCHED && ++wrong < 5) {
                        ADD_FAILURE() << "written outside the box at " << x << ", " << y;
                    }
                    continue;
                }
                const Expected e = bilinear(source, box.w, box.h, x - box.x, y - box.y, c);
                if (std::abs(got - e.value) > e.tolerance && ++wrong < 5) {
                    ADD_FAILURE() << "at " << x - box.x << ", " << y - box.y << " byte " << c
                                  << ": " << got << " instead of " << e.value;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

struct ScaleCase {
    int sourceWidth, sourceHeight, boxWidth, boxHeight;
};

// Up, down, one way up and the other down, odd sizes, single rows and columns, one pixel, the
// same size, and the scene's own frame into a tiny window.
constexpr ScaleCase CASES[] = {
    {7, 5, 13, 9},  {13, 9, 7, 5},       {5, 3, 2, 1},       {9, 7, 4, 11},
    {3, 1, 7, 1},   {1, 3, 1, 7},        {1, 1, 3, 3},       {2, 2, 1, 1},
    {13, 9, 13, 9}, {100, 65, 166, 108}, {65, 100, 31, 211}, {1000, 650, 120, 78},
};

class SceneScalerSizeTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(SceneScalerSizeTest, MatchesBilinearInsideTheBoxAndWritesNothingOutside) {
    const ScaleCase& c = GetParam();
    Image source = noise(c.sourceWidth, c.sourceHeight);
    // The box off every edge of a larger target.
    Image target(c.boxWidth + 5, c.boxHeight + 3, UNTOUCHED);
    const SceneBox box{2, 1, c.boxWidth, c.boxHeight};
    SceneScaler scaler;
    scaler.scale(source.rows(), target.rows(), box);
    expectScaled(source, target, box);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SceneScalerSizeTest, testing::ValuesIn(CASES));

TEST(SceneScalerTest, CopiesAFrameOfTheBoxsSizeExactly) {
    Image source = noise(31, 17);
    Image target(31, 17);
    SceneScaler scaler;
    scaler.scale(source.rows(), target.rows(), {0, 0, 31, 17});
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 31; ++x) {
            for (int c = 0; c < BYTES_PER_PIXEL; ++c) {
                ASSERT_EQ(target.at(x, y, c), source.at(x, y, c)) << x << ", " << y;
            }
        }
    }
}

// Scaled up, the outermost output pixels' centres lie beyond the outermost source pixels'
// centres: the corners show the source's corners unmixed.
TEST(SceneScalerTest, CornersKeepTheSourcesCornersWhenScaledUp) {
    Image source = noise(10, 6);
    Image target(27, 16);
    SceneScaler scaler;
    scaler.scale(source.rows(), target.rows(), {0, 0, 27, 16});
    const int corners[4][4] = {{0, 0, 0, 0}, {9, 0, 26, 0}, {0, 5, 0, 15}, {9, 5, 26, 15}};
    for (const auto& corner : corners) {
        for (int c = 0; c < BYTES_PER_PIXEL; ++c) {
            EXPECT_EQ(target.at(corner[2], corner[3], c), source.at(corner[0], corner[1], c))
                << "corner " << corner[2] << ", " << corner[3];
        }
    }
}

TEST(SceneScalerTest, OneColourStaysExactlyThatColourAtAnySize) {
    Image source(9, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t pixel[BYTES_PER_PIXEL] = {0x14, 0x9c, 0xff, 0x01};
            for (int c = 0; c < BYTES_PER_PIXEL; ++c) source.at(x, y, c) = pixel[c];
        }
    }
    SceneScaler scaler;
    for (const SceneBox box :
         {SceneBox{0, 0, 23, 11}, SceneBox{0, 0, 4, 3}, SceneBox{0, 0, 9, 5}}) {
        Image target(box.w, box.h);
        scaler.scale(source.rows(), target.rows(), box);
        for (int y = 0; y < box.h; ++y) {
            for (int x = 0; x < box.w; ++x) {
                for (int c = 0; c < BYTES_PER_PIXEL; ++c) {
                    ASSERT_EQ(target.at(x, y, c), source.at(0, 0, c)) << box.w << " x " << box.h;
                }
            }
        }
    }
}

// One scaler follows the window through several sizes: each frame is what a new scaler makes.
TEST(SceneScalerTest, AScalerKeptAcrossSizesScalesAsANewOne) {
    Image source = noise(20, 13);
    SceneScaler kept;
    for (const SceneBox box : {SceneBox{0, 0, 33, 21}, SceneBox{1, 0, 12, 8},
                               SceneBox{0, 2, 33, 21}, SceneBox{0, 0, 20, 13}}) {
        Image fromKept(34, 23, UNTOUCHED);
        Image fromNew(34, 23, UNTOUCHED);
        kept.scale(source.rows(), fromKept.rows(), box);
        SceneScaler fresh;
        fresh.scale(source.rows(), fromNew.rows(), box);
        EXPECT_EQ(fromKept.bytes, fromNew.bytes) << box.w << " x " << box.h;
    }
}

// Each frame is scaled from its own pixels, not from rows kept from the frame before.
TEST(SceneScalerTest, ScalesEachFrameAfresh) {
    Image first = noise(20, 13);
    Image second(20, 13, 0x40);
    Image target(33, 21);
    SceneScaler scaler;
    scaler.scale(first.rows(), target.rows(), {0, 0, 33, 21});
    scaler.scale(second.rows(), target.rows(), {0, 0, 33, 21});
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 33; ++x) {
            for (int c = 0; c < BYTES_PER_PIXEL; ++c) ASSERT_EQ(target.at(x, y, c), 0x40);
        }
    }
}

TEST(SceneScalerTest, ABoxReachingOutOfTheTargetWritesNothing) {
    Image source = noise(10, 6);
    Image target(20, 12, UNTOUCHED);
    SceneScaler scaler;
    for (const SceneBox box : {SceneBox{1, 0, 20, 12}, SceneBox{0, -1, 20, 12},
                               SceneBox{0, 0, 20, 13}, SceneBox{0, 0, 0, 12}}) {
        scaler.scale(source.rows(), target.rows(), box);
    }
    EXPECT_TRUE(std::all_of(target.bytes.begin(), target.bytes.end(),
                            [](std::uint8_t b) { return b == UNTOUCHED; }));
}

}  // namespace

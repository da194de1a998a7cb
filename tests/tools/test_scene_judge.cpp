#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "tests/scratch_folder.h"
#include "tests/tools/ppm_file.h"
#include "tests/tools/scene_judge.h"

namespace {

// The game's shape, at a size the pictures below can hold many times over.
constexpr int SCENE_WIDTH = 1000;
constexpr int SCENE_HEIGHT = 650;
constexpr Rgb LETTERBOX{20, 24, 40};
constexpr Rgb BLACK{0, 0, 0};
// A house's wall: what the game paints past its scene when it draws at its own size.
constexpr Rgb WALL{200, 120, 60};

// A window's picture, all letterbox to begin with.
struct MadePicture {
    WindowPicture picture;

    MadePicture(int width, int height) {
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
        fill({0, 0, width, height}, LETTERBOX);
    }

    void set(int x, int y, Rgb colour) {
        auto* rgb = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
        rgb[0] = colour.red;
        rgb[1] = colour.green;
        rgb[2] = colour.blue;
    }

    void fill(const Box& box, Rgb colour) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) set(x, y, colour);
        }
    }

    // A night sky from dark blue at the top to a lighter blue at the bottom, with lit windows:
    // never black, never the letterbox colour.
    void paintScene(const Box& box) {
        for (int y = box.y; y < box.y + box.height; ++y) {
            const auto shade = static_cast<std::uint8_t>(60 + 120 * (y - box.y) / box.height);
            for (int x = box.x; x < box.x + box.width; ++x) {
                const bool litWindow = (x - box.x) % 7 == 3 && (y - box.y) % 5 == 2;
                set(x, y, litWindow ? Rgb{250, 220, 90} : Rgb{30, 40, shade});
            }
        }
    }
};

SceneVerdict judged(const MadePicture& made) {
    return SceneJudge(SCENE_WIDTH, SCENE_HEIGHT, LETTERBOX).judge(made.picture);
}

struct JudgeCase {
    const char* name;
    std::function<MadePicture()> make;
    bool shapeKept;
    bool largeEnough;
    bool plainLetterbox;
    bool drawnThroughout;
};

const JudgeCase JUDGE_CASES[] = {
    {"FitsExactly",
     [] {
         MadePicture made(200, 130);
         made.paintScene({0, 0, 200, 130});
         return made;
     },
     true, true, true, true},
    {"PillarboxedInAWideWindow",
     [] {
         MadePicture made(300, 130);
         made.paintScene({50, 0, 200, 130});
         return made;
     },
     true, true, true, true},
    {"LetterboxedInATallWindow",
     [] {
         MadePicture made(200, 300);
         made.paintScene({0, 85, 200, 130});
         return made;
     },
     true, true, true, true},
    // 120 x 80 holds 120 x 78; a pixel less of height, as rounding may give, is still whole.
    {"TinyWindowAPixelShort",
     [] {
         MadePicture made(120, 80);
         made.paintScene({0, 1, 120, 77});
         return made;
     },
     true, true, true, true},
    // The scene at the top-left at its own size, a house's wall painted past its edge, the
    // rest of the window never drawn: no letterbox at all, black all around.
    {"TopLeftWithBlackHoles",
     [] {
         MadePicture made(280, 180);
         made.fill({0, 0, 280, 180}, BLACK);
         made.paintScene({0, 0, 200, 130});
         made.fill({180, 80, 60, 50}, WALL);
         made.fill({200, 80, 40, 70}, WALL);
         return made;
     },
     true, true, true, false},
    // The same at the top-left over a letterbox: far smaller than the window allows.
    {"TopLeftAtItsOwnSize",
     [] {
         MadePicture made(280, 182);
         made.paintScene({0, 0, 200, 130});
         return made;
     },
     true, false, true, true},
    {"StretchedToTheWindow",
     [] {
         MadePicture made(200, 200);
         made.paintScene({0, 0, 200, 200});
         return made;
     },
     false, true, true, true},
    {"SquashedFlat",
     [] {
         MadePicture made(200, 130);
         made.paintScene({0, 20, 200, 90});
         return made;
     },
     false, false, true, true},
    {"AHoleInTheScene",
     [] {
         MadePicture made(300, 130);
         made.paintScene({50, 0, 200, 130});
         made.fill({120, 60, 3, 2}, BLACK);
         return made;
     },
     true, true, true, false},
    {"OneBlackPixelAtTheSceneEdge",
     [] {
         MadePicture made(300, 130);
         made.paintScene({50, 0, 200, 130});
         made.set(249, 129, BLACK);
         return made;
     },
     true, true, true, false},
    {"AFlakeInTheLetterbox",
     [] {
         MadePicture made(300, 130);
         made.paintScene({50, 0, 200, 130});
         made.fill({10, 40, 2, 2}, WALL);
         return made;
     },
     true, true, false, true},
    {"ABlackLetterbox",
     [] {
         MadePicture made(300, 130);
         made.fill({0, 0, 300, 130}, BLACK);
         made.paintScene({50, 0, 200, 130});
         return made;
     },
     false, true, true, false},
    // The edges of the two limits, each from both sides. In a window of the scene's shape, 128
    // rows of 130 are off the shape by 1.6 %, 127 rows by 2.4 %; both are still large enough.
    {"ShapeJustKept",
     [] {
         MadePicture made(200, 130);
         made.paintScene({0, 1, 200, 128});
         return made;
     },
     true, true, true, true},
    {"ShapeJustLost",
     [] {
         MadePicture made(200, 130);
         made.paintScene({0, 1, 200, 127});
         return made;
     },
     false, true, true, true},
    // Of the largest box 400 x 260, 395 x 257 covers 97.6 %, 394 x 256 96.98 %; both keep the
    // shape.
    {"ShareJustEnough",
     [] {
         MadePicture made(400, 260);
         made.paintScene({2, 1, 395, 257});
         return made;
     },
     true, true, true, true},
    {"ShareJustShort",
     [] {
         MadePicture made(400, 260);
         made.paintScene({3, 2, 394, 256});
         return made;
     },
     true, false, true, true},
    {"NothingButLetterbox", [] { return MadePicture(200, 130); }, false, false, true, true},
};

void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneJudgeCases : public testing::TestWithParam<JudgeCase> {};

TEST_P(SceneJudgeCases, JudgesEachRule) {
    const JudgeCase& test = GetParam();
    const SceneVerdict verdict = judged(test.make());
    EXPECT_EQ(verdict.shapeKept, test.shapeKept) << "shape off by " << verdict.shapeError;
    EXPECT_EQ(verdict.largeEnough, test.largeEnough) << "share " << verdict.share;
    EXPECT_EQ(verdict.plainLetterbox, test.plainLetterbox) << verdict.strayPixels << " stray";
    EXPECT_EQ(verdict.drawnThroughout, test.drawnThroughout) << verdict.blackPixels << " black";
    EXPECT_EQ(verdict.whole(),
              test.shapeKept && test.largeEnough && test.plainLetterbox && test.drawnThroughout);
}

INSTANTIATE_TEST_SUITE_P(Pictures, SceneJudgeCases, testing::ValuesIn(JUDGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneJudgeTest, FindsTheSceneAndTheLargestBoxOfItsShape) {
    MadePicture made(300, 130);
    made.paintScene({51, 0, 199, 130});
    const SceneVerdict verdict = judged(made);
    EXPECT_EQ(verdict.scene.x, 51);
    EXPECT_EQ(verdict.scene.y, 0);
    EXPECT_EQ(verdict.scene.width, 199);
    EXPECT_EQ(verdict.scene.height, 130);
    EXPECT_EQ(verdict.largest.x, 50);
    EXPECT_EQ(verdict.largest.width, 200);
    EXPECT_EQ(verdict.largest.height, 130);
    EXPECT_NEAR(verdict.share, 199.0 / 200.0, 1e-9);
    EXPECT_NEAR(verdict.shapeError, 1.0 - 199.0 / 200.0, 1e-9);
}

// Counted, not only flagged: a report of a failed look says how far off it was.
TEST(SceneJudgeTest, CountsStrayAndBlackPixels) {
    MadePicture made(300, 130);
    made.paintScene({50, 0, 200, 130});
    made.fill({10, 10, 4, 5}, WALL);
    made.fill({100, 100, 3, 3}, BLACK);
    const SceneVerdict verdict = judged(made);
    EXPECT_EQ(verdict.strayPixels, 20);
    EXPECT_EQ(verdict.blackPixels, 9);
}

class PpmFileTest : public testing::Test {
   protected:
    ScratchFolder folder{"ppm-file"};

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(PpmFileTest, ReadsABinaryPpmWithAComment) {
    const std::string pixels{"\x01\x02\x03\x04\x05\x06", 6};
    const auto picture = readPpm(write("two.ppm", "P6\n# by look\n2 1\n255\n" + pixels));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 1);
    EXPECT_EQ(std::string(picture->rgb.begin(), picture->rgb.end()), pixels);
}

TEST_F(PpmFileTest, RefusesWhatItCannotRead) {
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"cut.ppm", "P6\n2 1\n255\n\x01\x02\x03"},
        {"ascii.ppm", "P3\n1 1\n255\n1 2 3\n"},
        {"sixteen.ppm", "P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06"},
        {"empty.ppm", "P6\n0 0\n255\n"},
        {"nothing.ppm", ""},
    };
    for (const auto& file : refused) {
        EXPECT_FALSE(readPpm(write(file.name, file.bytes))) << file.name;
    }
    EXPECT_FALSE(readPpm((folder.path() / "missing.ppm").string()));
}

}  // namespace

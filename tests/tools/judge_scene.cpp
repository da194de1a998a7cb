// Judges one picture of the game's window: is the whole scene shown, as large as the window
// allows, with its shape kept, and the rest one plain letterbox colour? Prints what it found in
// one line and ends with 0 when the scene is whole, 1 when not, 2 when it cannot judge.
// Usage: judge_scene PICTURE.ppm SCENE_WIDTHxSCENE_HEIGHT LETTERBOX_RRGGBB
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/tools/ppm_file.h"
#include "tests/tools/scene_judge.h"

namespace {

constexpr int WHOLE = 0;
constexpr int NOT_WHOLE = 1;
constexpr int CANNOT_JUDGE = 2;
constexpr int HEX_DIGITS = 6;
constexpr double PERCENT = 100.0;

bool parseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

bool parseColour(const std::string& text, Rgb& colour) {
    if (text.size() != HEX_DIGITS ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    colour = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
              static_cast<std::uint8_t>(rgb)};
    return true;
}

void report(const WindowPicture& picture, const SceneVerdict& verdict) {
    const Box& scene = verdict.scene;
    std::printf(
        "%dx%d window: scene %dx%d at %d,%d (largest %dx%d); shape off by %.2f%%, %.1f%% of the "
        "largest, %ld stray pixels in the letterbox, %ld black pixels in the scene: %s",
        picture.width, picture.height, scene.width, scene.height, scene.x, scene.y,
        verdict.largest.width, verdict.largest.height, verdict.shapeError * PERCENT,
        verdict.share * PERCENT, verdict.strayPixels, verdict.blackPixels,
        verdict.whole() ? "whole" : "NOT whole:");
    if (!verdict.shapeKept) std::printf(" shape not kept;");
    if (!verdict.largeEnough) std::printf(" too small;");
    if (!verdict.plainLetterbox) std::printf(" letterbox not plain;");
    if (!verdict.drawnThroughout) std::printf(" black inside;");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int sceneWidth = 0;
    int sceneHeight = 0;
    Rgb letterbox;
    if (argc != 4 || !parseSize(argv[2], sceneWidth, sceneHeight) ||
        !parseColour(argv[3], letterbox)) {
        std::fprintf(stderr, "usage: %s PICTURE.ppm SCENE_WIDTHxSCENE_HEIGHT LETTERBOX_RRGGBB\n",
                     argv[0]);
        return CANNOT_JUDGE;
    }
    const auto picture = readPpm(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "judge_scene: %s is no binary PPM picture\n", argv[1]);
        return CANNOT_JUDGE;
    }
    const SceneVerdict verdict = SceneJudge(sceneWidth, sceneHeight, letterbox).judge(*picture);
    report(*picture, verdict);
    return verdict.whole() ? WHOLE : NOT_WHOLE;
}

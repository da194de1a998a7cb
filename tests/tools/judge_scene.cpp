// Judges one picture of the game's window: is the whole scene shown, as large as the window
// allows, with its shape kept, and the rest one plain letterbox colour? Prints what it found in
// one line and ends with 0 when the scene is whole, 1 when not, 2 when it cannot judge.
// Usage: judge_scene PICTURE.ppm
// The scene's size and the letterbox's colour are the game's own, from its headers.
#include <cstdio>

#include "platform/display/scene_box.h"
#include "scene/scene.h"
#include "tests/tools/ppm_file.h"
#include "tests/tools/scene_judge.h"

namespace {

constexpr int WHOLE = 0;
constexpr int NOT_WHOLE = 1;
constexpr int CANNOT_JUDGE = 2;
constexpr double PERCENT = 100.0;
constexpr std::uint32_t RGB_BITS = 0xffffffu;
// Black inside the scene is a part the game failed to draw, which a black letterbox would hide.
static_assert((LETTERBOX_COLOR & RGB_BITS) != 0, "the letterbox must not be black");

// The letterbox colour as 0xAARRGGBB.
Rgb colourOf(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.ppm\n", argv[0]);
        return CANNOT_JUDGE;
    }
    const auto picture = readPpm(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "judge_scene: %s is no binary PPM picture\n", argv[1]);
        return CANNOT_JUDGE;
    }
    const SceneJudge judge(Scene::WIDTH, Scene::HEIGHT, colourOf(LETTERBOX_COLOR));
    const SceneVerdict verdict = judge.judge(*picture);
    report(*picture, verdict);
    return verdict.whole() ? WHOLE : NOT_WHOLE;
}

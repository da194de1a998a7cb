/*
 * Finds the scene in a window's picture by counting, for each column and row, the pixels that are
 * not letterbox, and taking the span of well-filled lines as its box. That box is then measured
 * against the largest one of the scene's shape, and a second pass over the pixels counts faults
 * inside and outside it. The four flags follow from these measures, so the box must be found
 * first.
 */
#include "tests/tools/scene_judge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr Rgb BLACK{0, 0, 0};

// A column (or row) belongs to the scene when at least this share of the fullest column's
// pixels are not letterbox: a stray pixel in the letterbox does not stretch the box to it.
constexpr double SCENE_LINE_SHARE = 0.5;

// The first and one past the last index whose count reaches half the largest count; an empty
// range when every count is zero.
std::pair<int, int> sceneRange(const std::vector<long>& counts) {
    // Needs at least one count, as max_element gives end() for an empty vector; a picture must
    // therefore have a positive width and height.
    const long fullest = *std::max_element(counts.begin(), counts.end());
    if (fullest == 0) return {0, 0};
    const auto inScene = [fullest](long count) {
        return static_cast<double>(count) >= SCENE_LINE_SHARE * static_cast<double>(fullest);
    };
    const auto first = std::find_if(counts.begin(), counts.end(), inScene);
    // Searched from the back, so weaker lines between the two ends stay in the range. Counts 0, 1,
    // 130, 130, 0 need 65 to qualify and give {2, 4}.
    const auto last = std::find_if(counts.rbegin(), counts.rend(), inScene);
    return {static_cast<int>(first - counts.begin()), static_cast<int>(counts.rend() - last)};
}

bool inside(const Box& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

}  // namespace

SceneJudge::SceneJudge(int sceneWidth, int sceneHeight, Rgb letterbox)
    : sceneWidth_(sceneWidth), sceneHeight_(sceneHeight), letterbox_(letterbox) {}

Rgb SceneJudge::pixel(const WindowPicture& picture, int x, int y) const {
    const auto* rgb = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return {rgb[0], rgb[1], rgb[2]};
}

Box SceneJudge::findScene(const WindowPicture& picture) const {
    std::vector<long> columns(picture.width, 0);
    std::vector<long> rows(picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (pixel(picture, x, y) == letterbox_) continue;
            ++columns[x];
            ++rows[y];
        }
    }
    const auto [left, right] = sceneRange(columns);
    const auto [top, bottom] = sceneRange(rows);
    return {left, top, right - left, bottom - top};
}

// With a 1000 x 650 scene, a 300 x 130 window is wider (195000 > 130000) and gives 200 x 130 at
// 50, 0; a 120 x 80 one is not and gives 120 x 78 at 0, 1.
Box SceneJudge::largestBox(int width, int height) const {
    // Wider than the scene: the height limits; else the width does.
    const bool wider =
        static_cast<long>(width) * sceneHeight_ > static_cast<long>(height) * sceneWidth_;
    const int boxWidth = wider ? static_cast<int>(std::lround(static_cast<double>(height) *
                                                              sceneWidth_ / sceneHeight_))
                               : width;
    const int boxHeight = wider ? height
                                : static_cast<int>(std::lround(static_cast<double>(width) *
                                                               sceneHeight_ / sceneWidth_));
    return {(width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight};
}

SceneVerdict SceneJudge::judge(const WindowPicture& picture) const {
    // The braces zero the two pixel counters, which have no initial values of their own and are
    // only incremented below.
    SceneVerdict verdict{};
    verdict.scene = findScene(picture);
    verdict.largest = largestBox(picture.width, picture.height);
    const Box& scene = verdict.scene;
    if (scene.width > 0 && scene.height > 0) {
        const double shape = static_cast<double>(scene.width) / scene.height;
        const double trueShape = static_cast<double>(sceneWidth_) / sceneHeight_;
        verdict.shapeError = std::abs(shape / trueShape - 1.0);
    } else {
        // Nothing but letterbox: infinity fails the shape test, and the share of 0 fails the size
        // test, though no stray or black pixel is counted.
        verdict.shapeError = std::numeric_limits<double>::infinity();
    }
    // May exceed 1: a scene stretched over a 200 x 200 window has 40000 pixels against 26000, so
    // only the shape test catches it.
    verdict.share = static_cast<double>(scene.width) * scene.height /
                    (static_cast<double>(verdict.largest.width) * verdict.largest.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb colour = pixel(picture, x, y);
            // Letterbox-coloured pixels inside the box count as neither fault.
            if (inside(scene, x, y)) {
                if (colour == BLACK) ++verdict.blackPixels;
            } else if (!(colour == letterbox_)) {
                ++verdict.strayPixels;
            }
        }
    }
    verdict.shapeKept = verdict.shapeError <= SHAPE_TOLERANCE;
    verdict.largeEnough = verdict.share >= LEAST_SHARE;
    verdict.plainLetterbox = verdict.strayPixels == 0;
    verdict.drawnThroughout = verdict.blackPixels == 0;
    return verdict;
}

#include "platform/display/scene_box.h"

#include <cstdint>

namespace {
// a * b / c to the nearest whole number, without overflow for any output size.
int scaledRounded(int a, int b, int c) {
    return static_cast<int>((static_cast<std::int64_t>(a) * b + c / 2) / c);
}
}  // namespace

SceneBox SceneBox::fitting(int sceneWidth, int sceneHeight, int outputWidth, int outputHeight) {
    if (sceneWidth <= 0 || sceneHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return {0, 0, 0, 0};
    }
    // Whichever side of the output is the tighter one sets the scale.
    const bool widthLimits = static_cast<std::int64_t>(outputWidth) * sceneHeight <=
                             static_cast<std::int64_t>(outputHeight) * sceneWidth;
    int w = outputWidth, h = outputHeight;
    if (widthLimits) {
        h = scaledRounded(outputWidth, sceneHeight, sceneWidth);
    } else {
        w = scaledRounded(outputHeight, sceneWidth, sceneHeight);
    }
    // Even a sliver of an output shows the scene as one pixel at least.
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

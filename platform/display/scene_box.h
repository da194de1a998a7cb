#pragma once

#include <cstdint>

// Where the game's scene sits in an output of any size (a window resized, tiled or full screen,
// a HiDPI drawable): as large as fits with its shape kept, centred. The rest of the output is the
// letterbox.
struct SceneBox {
    int x, y, w, h;

    static SceneBox fitting(int sceneWidth, int sceneHeight, int outputWidth, int outputHeight);

    bool fills(int outputWidth, int outputHeight) const {
        return x == 0 && y == 0 && w == outputWidth && h == outputHeight;
    }
    bool operator==(const SceneBox&) const = default;
};

// The letterbox's one plain colour, 0xAARRGGBB: a deep night blue, never the black that a part
// of the scene not drawn would show.
constexpr std::uint32_t LETTERBOX_COLOR = 0xff0b1432u;

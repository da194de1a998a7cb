// A seeded scene drawn twice in the browser: into the tests' offscreen surface, the software frame
// the desktop's tests read, and into the page's canvas through the window, as the game draws
// when the browser has no GPU. tests/web/frame_scene.mjs compares the canvas with the offscreen
// frame, whose pixels (0xAARRGGBB) this leaves in Module.offscreenFrame.

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "scene/scene.h"
#include "tests/harness.h"

namespace {

constexpr std::uint64_t SEED = 16;
// Presents dropped along the way: one falls, two have missed and show their messages, the intro
// messages fade, turned and faded argue markers float around a house with bad kids, snow falls.
constexpr int STEPS = 150;
constexpr int SPACE_AT[] = {20, 45, 90, 130};
constexpr int WIDTH = Scene::WIDTH;
constexpr int HEIGHT = Scene::HEIGHT;

void pressSpaceAt(HeadlessGame& game, int step) {
    for (const int press : SPACE_AT) {
        if (press == step) game.pressSpace();
    }
}

std::vector<std::uint32_t> offscreenFrame() {
    HeadlessGame game(SEED, PlatformTesting::Target::OFFSCREEN);
    for (int step = 1; step <= STEPS; ++step) {
        pressSpaceAt(game, step);
        game.step();
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(WIDTH) * HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) pixels.push_back(PlatformTesting::pixel(x, y));
    }
    return pixels;
}

}  // namespace

int main() {
    const std::vector<std::uint32_t> offscreen = offscreenFrame();
    EM_ASM({ Module.offscreenFrame = HEAPU32.slice($0 >> 2, ($0 >> 2) + $1); }, offscreen.data(),
           offscreen.size());
    // Kept open: closing the window would empty the canvas before the test has looked at it.
    // The frames wait in the frame pacer, here in main itself, which ASYNCIFY is told about.
    auto* shown = new HeadlessGame(SEED, PlatformTesting::Target::WINDOW);
    for (int step = 1; step <= STEPS; ++step) {
        pressSpaceAt(*shown, step);
        shown->step();
    }
    EM_ASM({ Module.sceneDrawn = true; });
    return 0;
}

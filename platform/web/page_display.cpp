#include <SDL.h>
#include <emscripten.h>

#include "platform/display/display_error.h"
#include "platform/display/sdl_display.h"
#include "platform/display/window.h"

// The game's window in the browser is the OffscreenCanvas the page handed to the game's worker:
// SDL's software renderer draws into a surface of the canvas's pixel order, each frame goes to
// the canvas in one putImageData (platform/web/software_frame.cpp), and the page sends the keys
// and the game pads' buttons (platform/web/page_input.cpp). SDL's own browser window would need the
// page's document, which a worker does not have.

namespace {
// Red, green, blue and alpha bytes, the order of the canvas's ImageData.
constexpr Uint32 CANVAS_PIXEL_FORMAT = SDL_PIXELFORMAT_ABGR8888;

// Gives the canvas the game's size; false where the host gave the game no canvas (node).
EM_JS(int, sizeCanvas, (int width, int height), {
    if (!Module.canvas) return 0;
    Module.canvas.width = width;
    Module.canvas.height = height;
    return 1;
});
}  // namespace

std::unique_ptr<Display> openWindow(const std::string&, int width, int height) {
    if (!sizeCanvas(width, height))
        throw DisplayError("cannot open a window: the page has no canvas");
    // Key, pad and focus events arrive in SDL's queue.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        throw DisplayError(sdlFailure("cannot hear the keys"));
    }
    auto display = SdlDisplay::onSurface(width, height, CANVAS_PIXEL_FORMAT);
    display->showOnHost();
    display->hearGamePads(GamePads::Reader::HOST);
    return display;
}

std::unique_ptr<Display> openGlOffscreen(int, int) {
    throw DisplayError("the browser's build draws without OpenGL");
}

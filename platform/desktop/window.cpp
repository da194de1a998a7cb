#include "platform/display/window.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/desktop/renderer_choice.h"
#include "platform/display/display_error.h"
#include "platform/display/sdl_display.h"

namespace {

// Without a display SDL falls back to drivers that draw nowhere; the game would then play a whole
// round nobody can see. Someone who asks for such a driver by name gets it; an empty name asks
// for nothing.
bool hasNoScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked)) return false;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

void startVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw DisplayError(sdlFailure("cannot open a window (no display?)"));
    }
    if (hasNoScreen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("cannot open a window: no display found (is DISPLAY set?)");
    }
}

// A hidden window centred on the screen, with the renderer made for it; video is running.
std::unique_ptr<SdlDisplay> windowDisplay(const std::string& title, int width, int height,
                                          Uint32 flags,
                                          SDL_Renderer* (*makeRenderer)(SDL_Window*)) {
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_HIDDEN | flags);
    if (!window) {
        const std::string reason = sdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    SDL_Renderer* renderer = makeRenderer(window);
    if (!renderer) {
        const std::string reason = sdlFailure("cannot draw in the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(window, nullptr, renderer);
}

// SDL's OpenGL renderer, as players with a GPU get it.
SDL_Renderer* createOpenGlRenderer(SDL_Window* window) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            return SDL_CreateRenderer(window, i, SDL_RENDERER_ACCELERATED);
        }
    }
    SDL_SetError("SDL has no OpenGL renderer here");
    return nullptr;
}

}  // namespace

// Resizable: tiling window managers size the window as they see fit anyway, and players make it
// larger or full screen. The scene keeps its size within it.
std::unique_ptr<Display> openWindow(const std::string& title, int width, int height) {
    startVideo();
    auto display =
        windowDisplay(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI,
                      createWindowRenderer);
    display->keepSceneSize(width, height);
    display->hearGamePads(GamePads::Reader::SDL);
    return display;
}

std::unique_ptr<Display> openGlOffscreen(int width, int height) {
    startVideo();
    // Tests open and close many of these; starting the video driver for each one now and then
    // fails to connect on a busy X server. One start, kept for the run, serves them all.
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoKept;
    auto display =
        windowDisplay("offscreen", width, height, SDL_WINDOW_OPENGL, createOpenGlRenderer);
    display->keepSceneSize(width, height);
    display->keepHidden();
    return display;
}

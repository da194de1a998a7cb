#include "platform/display.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/display_error.h"
#include "platform/host_turn.h"
#include "platform/renderer_choice.h"
#include "platform/sdl_display.h"

namespace {

struct Displays {
    Display::Target target = Display::Target::WINDOW;
    std::unique_ptr<Display> open;
};

Displays& displays() {
    static Displays state;
    return state;
}

// A real object rather than a null pointer, so a headless run takes the same path through
// current() as a visible one.
class NullDisplay final : public Display {
   public:
    void clear() override {}
    void draw(const Picture&, const DrawRect&, double, float, float, DrawTint) override {}
    void drawCell(const Picture&, int, int, int, int, int, int, DrawTint) override {}
    void present() override {}
    void prepare(const Picture&) override {}
    void pumpEvents(Keyboard&, bool&) override {}
    void setIcon(const Picture&) override {}
    std::uint32_t pixel(int, int) override { return 0; }
};

std::string sdlFailure(const std::string& what) {
    return what + ": " + SDL_GetError();
}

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
    letHostRun();  // making the window, and then its renderer, are steps of the start-up
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_HIDDEN | flags);
    if (!window) {
        const std::string reason = sdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    letHostRun();
    SDL_Renderer* renderer = makeRenderer(window);
    if (!renderer) {
        const std::string reason = sdlFailure("cannot draw in the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(window, nullptr, renderer);
}

std::unique_ptr<Display> openWindow(const std::string& title, int width, int height) {
    startVideo();
    return windowDisplay(title, width, height, 0, createWindowRenderer);
}

// SDL's OpenGL renderer, as players with a GPU get it, in a window nobody sees.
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

std::unique_ptr<Display> openGlOffscreen(int width, int height) {
    startVideo();
    // Tests open and close many of these; starting the video driver for each one now and then
    // fails to connect on a busy X server. One start, kept for the run, serves them all.
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoKept;
    auto display =
        windowDisplay("offscreen", width, height, SDL_WINDOW_OPENGL, createOpenGlRenderer);
    display->keepHidden();
    return display;
}

std::unique_ptr<Display> offscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw DisplayError(sdlFailure("cannot make an offscreen surface"));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        const std::string reason = sdlFailure("cannot draw offscreen");
        SDL_FreeSurface(surface);
        throw DisplayError(reason);
    }
    return std::make_unique<SdlDisplay>(nullptr, surface, renderer);
}

}  // namespace

void Display::useTarget(Target target) {
    displays().target = target;
}

void Display::open(const std::string& title, int width, int height) {
    Displays& d = displays();
    d.open.reset();  // one display at a time
    switch (d.target) {
        case Target::WINDOW:
            d.open = openWindow(title, width, height);
            break;
        case Target::OFFSCREEN:
            d.open = offscreen(width, height);
            break;
        case Target::OPENGL_OFFSCREEN:
            d.open = openGlOffscreen(width, height);
            break;
        case Target::NONE:
            d.open = std::make_unique<NullDisplay>();
            break;
    }
}

void Display::close() {
    displays().open.reset();
}

Display* Display::current() {
    return displays().open.get();
}

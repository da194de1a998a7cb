/*
 * Lets tests drive and inspect the platform layer through the current display, the input state and
 * SDL itself. Input is simulated by pushing SDL events, which wait in SDL's queue until something
 * takes them out. Queries about the window go through one lookup and fall back to zero or false
 * when there is no window.
 */
#include "platform/testing.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/display/sdl_display.h"
#include "platform/input/input_state.h"

namespace {
constexpr const char* VIDEO_DRIVER_VARIABLE = "SDL_VIDEODRIVER";

SDL_Window* openWindow() {
    // The cast yields null both when no display is current and when it is another kind of display,
    // so callers need one check.
    auto* display = dynamic_cast<SdlDisplay*>(Display::current());
    return display ? display->window() : nullptr;
}

SDL_Keycode keycodeOf(PlatformTesting::Key key) {
    switch (key) {
        case PlatformTesting::Key::ENTER:
            return SDLK_RETURN;
        case PlatformTesting::Key::KEYPAD_ENTER:
            return SDLK_KP_ENTER;
        case PlatformTesting::Key::F11:
            return SDLK_F11;
        case PlatformTesting::Key::SPACE:
            return SDLK_SPACE;
    }
    return SDLK_UNKNOWN;
}
}  // namespace

void PlatformTesting::useTarget(Target target) {
    Display::useTarget(target);
}

std::uint32_t PlatformTesting::pixel(int x, int y) {
    Display* display = Display::current();
    return display ? display->pixel(x, y) : 0;
}

std::uint32_t PlatformTesting::pixel(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) {
        throw std::out_of_range("pixel read outside the picture");
    }
    // Widening y first keeps the product out of int arithmetic; in a picture 10 wide, (3, 2) reads
    // element 23.
    return picture.pixels()[static_cast<std::size_t>(y) * picture.width() + x];
}

Keyboard& PlatformTesting::keyboard() {
    return inputKeyboard();
}

void PlatformTesting::requestClose() {
    requestInputClose();
}

// True saves the variable's value before replacing it and false writes the saved value back, so
// false belongs after true.
void PlatformTesting::useDummyVideo(bool dummy) {
    static std::string asked;  // before the tests asked for the dummy driver; empty asks nothing
    if (dummy) {
        const char* before = SDL_getenv(VIDEO_DRIVER_VARIABLE);
        // Copied, because setting the variable below may invalidate the pointer SDL returned.
        asked = before ? before : "";
    }
    SDL_setenv(VIDEO_DRIVER_VARIABLE, dummy ? "dummy" : asked.c_str(), 1);
}

void PlatformTesting::sendFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL copies the event into its queue, so a local one is enough.
    SDL_PushEvent(&event);
}

void PlatformTesting::sendKey(Key key, bool down, bool alt, bool autoRepeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = autoRepeat ? 1 : 0;
    event.key.keysym.sym = keycodeOf(key);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&event);
}

void PlatformTesting::windowSize(int& width, int& height) {
    width = height = 0;
    if (SDL_Window* window = openWindow()) SDL_GetWindowSize(window, &width, &height);
}

bool PlatformTesting::windowFullScreen() {
    SDL_Window* window = openWindow();
    // SDL's desktop full-screen flag includes this bit, so both full-screen modes count.
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::uint32_t PlatformTesting::windowPixel(int x, int y) {
    SDL_Window* window = openWindow();
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info;
    // Asking a GPU's window for its framebuffer would make one, in the GPU's way.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_SOFTWARE)) {
        return 0;
    }
    SDL_Surface* framebuffer = SDL_GetWindowSurface(window);
    if (!framebuffer || framebuffer->format->BytesPerPixel != 4) return 0;
    if (x < 0 || y < 0 || x >= framebuffer->w || y >= framebuffer->h) return 0;
    Uint32 value;
    // Pitch counts bytes and may include row padding: with a pitch of 2560, (3, 2) starts at byte
    // 5132.
    SDL_memcpy(&value,
               static_cast<const Uint8*>(framebuffer->pixels) + y * framebuffer->pitch + x * 4,
               sizeof value);
    Uint8 r, g, b;
    SDL_GetRGB(value, framebuffer->format, &r, &g, &b);
    // Alpha is forced to opaque, so a black pixel gives 0xff000000 and stays distinct from the 0
    // that means nothing was read.
    return 0xff000000u | (static_cast<std::uint32_t>(r) << 16) | (g << 8) | b;
}

void PlatformTesting::resizeWindow(int width, int height) {
    if (SDL_Window* window = openWindow()) SDL_SetWindowSize(window, width, height);
}

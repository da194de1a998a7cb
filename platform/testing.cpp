#include "platform/testing.h"

#include <SDL.h>

#include <string>

#include "platform/input/input.h"

namespace {
constexpr const char* VIDEO_DRIVER_VARIABLE = "SDL_VIDEODRIVER";
}  // namespace

void PlatformTesting::useTarget(Target target) {
    Display::useTarget(target);
}

std::uint32_t PlatformTesting::pixel(int x, int y) {
    Display* display = Display::current();
    return display ? display->pixel(x, y) : 0;
}

Keyboard& PlatformTesting::keyboard() {
    return Input::keyboard();
}

void PlatformTesting::requestClose() {
    Input::requestClose();
}

void PlatformTesting::useDummyVideo(bool dummy) {
    static std::string asked;  // before the tests asked for the dummy driver; empty asks nothing
    if (dummy) {
        const char* before = SDL_getenv(VIDEO_DRIVER_VARIABLE);
        asked = before ? before : "";
    }
    SDL_setenv(VIDEO_DRIVER_VARIABLE, dummy ? "dummy" : asked.c_str(), 1);
}

void PlatformTesting::sendFocus(bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}

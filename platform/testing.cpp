#include "platform/testing.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/input/input_state.h"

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

std::uint32_t PlatformTesting::pixel(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) {
        throw std::out_of_range("pixel read outside the picture");
    }
    return picture.pixels()[static_cast<std::size_t>(y) * picture.width() + x];
}

Keyboard& PlatformTesting::keyboard() {
    return inputKeyboard();
}

void PlatformTesting::requestClose() {
    requestInputClose();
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

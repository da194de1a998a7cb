/*
 * Passes test hooks straight on to Display and Input; a pixel reads as 0 while no display is open.
 */
#include "platform/testing.h"

#include "platform/input.h"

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

#include "platform/testing.h"

void PlatformTesting::useTarget(Target target) {
    Display::useTarget(target);
}

std::uint32_t PlatformTesting::pixel(int x, int y) {
    Display* display = Display::current();
    return display ? display->pixel(x, y) : 0;
}

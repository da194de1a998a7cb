#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/keyboard.h"

// What tests and benchmarks reach behind the game's back: where the window goes, what it shows,
// and keys and close requests that no window sent.
class PlatformTesting {
   public:
    using Target = Display::Target;

    // What the next Graphics::openWindow opens.
    static void useTarget(Target target);
    // A pixel of the open display as 0xAARRGGBB; 0 where it cannot be read.
    static std::uint32_t pixel(int x, int y);

    static Keyboard& keyboard();
    static void requestClose();
};

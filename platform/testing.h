#pragma once

#include <cstdint>

#include "platform/display/display.h"
#include "platform/input/keyboard.h"
#include "platform/pictures/picture.h"

// What tests and benchmarks reach behind the game's back: where the window goes, what it shows,
// and keys and close requests that no window sent.
class PlatformTesting {
   public:
    using Target = Display::Target;

    // What the next Graphics::openWindow opens.
    static void useTarget(Target target);
    // A pixel of the open display as 0xAARRGGBB; 0 where it cannot be read.
    static std::uint32_t pixel(int x, int y);
    // A pixel of a picture as 0xAARRGGBB; throws std::out_of_range outside it.
    static std::uint32_t pixel(const Picture& picture, int x, int y);

    static Keyboard& keyboard();
    static void requestClose();

    // Windows open on SDL's dummy video driver, which needs no display and never has the focus
    // (a VirtualPad's events reach it all the same); false gives back the driver asked before.
    static void useDummyVideo(bool dummy);
    // The window gains or loses the focus, as its next events tell.
    static void sendFocus(bool focused);
};

#pragma once

#include <cstdint>

#include "platform/display/display.h"
#include "platform/keys/keyboard.h"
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

    // Keys as the window system reports them, the window's own among them.
    enum class Key { ENTER, KEYPAD_ENTER, F11, SPACE };
    // The key goes down (or, with autoRepeat, repeats) or up, with or without Alt held, as the
    // window's next events tell.
    static void sendKey(Key key, bool down, bool alt = false, bool autoRepeat = false);

    // The open window as the player sees it: its size (0 x 0 without a window), whether it is
    // full screen, and a pixel of its framebuffer as last presented (0xAARRGGBB; 0 where it cannot
    // be read, as on a GPU). The size changes as a window manager would change it.
    static void windowSize(int& width, int& height);
    static bool windowFullScreen();
    static std::uint32_t windowPixel(int x, int y);
    static void resizeWindow(int width, int height);
};

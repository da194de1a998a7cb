#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/keyboard.h"
#include "platform/picture.h"

// The window (or an offscreen surface) could not be made.
class DisplayError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// Where a picture goes, in window pixels.
struct DrawRect {
    float x, y, w, h;
};

// A picture's pixels are multiplied by the colour, its alpha by the opacity.
struct DrawTint {
    std::uint8_t red, green, blue, alpha;
};

// What the game draws on: a real window, an offscreen surface whose pixels a test can read, or
// nothing at all (a headless run). Only one display exists at a time.
class Display {
   public:
    // A window of the given drawable size, centred, not resizable. It stays hidden until the
    // first frame is presented, so a start-up that fails never flashes an empty window.
    static std::unique_ptr<Display> openWindow(const std::string& title, int width, int height);
    static std::unique_ptr<Display> offscreen(int width, int height);
    static std::unique_ptr<Display> none();

    // Shows an error to a player who may not be looking at a terminal; returns at once when
    // there is no display to show it on.
    static void showError(const std::string& title, const std::string& message);

    virtual ~Display() = default;

    virtual void clear() = 0;
    // Draws the picture into target, turned clockwise by angle degrees about (centreX, centreY),
    // a point relative to target's top-left corner.
    virtual void draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
                      float centreY, DrawTint tint) = 0;
    // Draws one cell of a picture (a glyph of the font), unscaled and unturned.
    virtual void drawCell(const Picture& picture, int cellX, int cellY, int cellW, int cellH,
                          int x, int y, DrawTint tint) = 0;
    virtual void present() = 0;
    // Makes the picture's drawable form now rather than at its first drawing, which would
    // otherwise cost that frame a copy of the whole picture.
    virtual void prepare(const Picture& picture) = 0;

    // Hands window events to the keyboard; a close request (close button, Alt+F4, SIGINT,
    // SIGTERM) sets closeRequested.
    virtual void pumpEvents(Keyboard& keyboard, bool& closeRequested) = 0;

    virtual void setIcon(const Picture& icon) = 0;

    // An offscreen display's pixel as 0xAARRGGBB; 0 on other displays.
    virtual std::uint32_t pixel(int x, int y) = 0;
};

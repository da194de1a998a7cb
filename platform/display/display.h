#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/keys/keyboard.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_preparer.h"

// Where a picture goes, in window pixels.
struct DrawRect {
    float x, y, w, h;
};

// A picture's pixels are multiplied by the colour, its alpha by the opacity.
struct DrawTint {
    std::uint8_t red, green, blue, alpha;
};

// What the game draws on: a real window, an offscreen surface whose pixels a test can read, or
// nothing at all (a headless run). One display exists at a time; the drawing layer and the input
// reach the open one through current(), and loaded pictures through PicturePreparer, which it is
// while open.
class Display : public PicturePreparer {
   public:
    enum class Target {
        WINDOW,            // a real window, on the renderer that suits the machine
        OFFSCREEN,         // SDL's software renderer into a surface of its own
        OPENGL_OFFSCREEN,  // a hidden window on SDL's OpenGL renderer, read back for tests
        NONE,              // draws nothing, handles no events
    };

    // What open() opens; a real window unless a test asks otherwise.
    static void useTarget(Target target);
    // Opens the display (a window stays hidden until its first frame is presented, so a start-up
    // that fails never flashes an empty window); throws DisplayError when it cannot.
    static void open(const std::string& title, int width, int height);
    static void close();
    // The open display, or nullptr.
    static Display* current();

    virtual ~Display() = default;

    virtual void clear() = 0;
    // Draws the picture into target, turned clockwise by angle degrees about (centreX, centreY),
    // a point relative to target's top-left corner.
    virtual void draw(const Picture& picture, const DrawRect& target, double angle, float centreX,
                      float centreY, DrawTint tint) = 0;
    // Draws one cell of a picture (a glyph of the font), unscaled and unturned.
    virtual void drawCell(const Picture& picture, int cellX, int cellY, int cellW, int cellH, int x,
                          int y, DrawTint tint) = 0;
    virtual void present() = 0;

    // Hands window events to the keyboard; a close request (close button, Alt+F4, SIGINT,
    // SIGTERM) sets closeRequested.
    virtual void pumpEvents(Keyboard& keyboard, bool& closeRequested) = 0;

    virtual void setIcon(const Picture& icon) = 0;

    // A pixel of what was drawn, as 0xAARRGGBB, for tests; 0 where the display cannot tell.
    virtual std::uint32_t pixel(int x, int y) = 0;
};

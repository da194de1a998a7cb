#pragma once

#include <string>
#include <string_view>

#include "platform/display/display_error.h"
#include "platform/pictures/picture.h"

// The drawing layer the game talks to: the window, and a drawing state (colour, opacity,
// rotation) that stays until changed. Whoever changes the state for its own drawing puts back
// what it found.
class Graphics {
   public:
    // Opens the window (hidden until the first frame); throws DisplayError when it cannot.
    static void openWindow(const std::string& title, int width, int height);
    static void closeWindow();
    static void setIcon(const Picture& icon);

    static void setColor(int red, int green, int blue);
    static int colorRed();
    static int colorGreen();
    static int colorBlue();

    // Opacity 0 to 1; stored as given, clamped only when drawing.
    static void setAlpha(float alpha);
    static float alpha();

    // Degrees, clockwise on screen, about the picture's handle.
    static void setRotation(float degrees);
    static float rotation();

    static void cls();
    // The picture's handle goes to (x, y); the picture is turned about it.
    static void drawImage(const Picture& picture, float x, float y);
    // The picture stretched into the rectangle, unturned.
    static void drawImageRect(const Picture& picture, int x, int y, int width, int height);
    // One line of the built-in 8 x 16 font, its first cell's top-left at (x, y); characters
    // outside codes 32 to 127 are skipped without a gap.
    static void drawText(std::string_view text, int x, int y);
    static void flip();
};

#pragma once

#include <memory>
#include <string>

#include "platform/display/display.h"

// What stands for the game's window on each target: on the desktops a window of the window
// system (platform/desktop/window.cpp), in the browser the page's canvas (platform/web/). Both
// throw DisplayError when they cannot open.

// The window the game plays in, hidden until its first frame is presented.
std::unique_ptr<Display> openWindow(const std::string& title, int width, int height);

// SDL's OpenGL renderer, as players with a GPU get it, in a window nobody sees: for tests.
std::unique_ptr<Display> openGlOffscreen(int width, int height);

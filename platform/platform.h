#pragma once

// What the game asks of the machine it runs on, and all it sees of it. How each service is
// provided (SDL2, libpng, the window system of each target) stays inside platform/.

#include <string>

#include "platform/display/display_error.h"        // no window could be opened
#include "platform/drawing/drawing_state_guard.h"  // a piece of drawing puts back what it changed
#include "platform/drawing/graphics.h"  // the window, the drawing state, pictures and text drawn
#include "platform/input/input.h"       // keys held and pressed, the close request
#include "platform/object_list.h"       // the live objects of one kind, in creation order
#include "platform/pictures/picture.h"  // pictures loaded from files or painted
#include "platform/random.h"            // the one seeded random generator
#include "platform/time/clock.h"        // time passing, and a seed that differs from run to run
#include "platform/time/tick_timer.h"   // the timer that paces the game's steps

// Makes the program's own folder the current one, so media/ is found wherever the game was
// started from. False when the folder cannot be found or entered.
bool enterProgramFolder();

// Tells a player who may not be looking at a terminal why the game cannot start; returns once
// the message has been seen, or at once where it cannot be shown.
void showErrorDialog(const std::string& title, const std::string& message);

#pragma once

#include "platform/keys/key_codes.h"  // the codes the game asks about

// The keyboard and the window's close request, as the game asks about them. Every question
// first handles the window's pending events.
class Input {
   public:
    static bool keyDown(int code);
    // Presses since the previous question for this key; asking resets the count.
    static int keyHits(int code);
    // Whether closing was requested since last asked; asking clears it.
    static bool closeRequested();

    static void pumpEvents();
    // Forgets every key and request: a new game starts with nothing pending.
    static void reset();
};

#pragma once

// Key codes the game asks about. The page sends them under these codes too: its contract's
// GAME_KEYS (packaging/web/contract.js), checked against these by tests/web/test_page_input.cpp.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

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

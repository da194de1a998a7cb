#pragma once

class Keyboard;

// The keyboard and the close request that Input answers from, for the test hooks that press keys
// and request closing without a window (platform/testing.cpp); the game asks through Input.
Keyboard& inputKeyboard();
void requestInputClose();

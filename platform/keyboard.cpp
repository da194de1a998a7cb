/*
 * Turns press, release and focus events into a held flag and a press count per key code, ignoring
 * codes outside 0 to 255.
 */
#include "platform/keyboard.h"

void Keyboard::keyPressed(int code, bool autoRepeat) {
    if (!known(code) || !focused_) return;
    down_[code] = true;
    // Auto-repeat adds no presses: one press followed by five repeats counts as 1.
    if (!autoRepeat) ++presses_[code];
}

void Keyboard::keyReleased(int code) {
    if (known(code)) down_[code] = false;
}

void Keyboard::focusChanged(bool focused) {
    focused_ = focused;
    releaseAll();
}

bool Keyboard::isDown(int code) const { return known(code) && down_[code]; }

int Keyboard::takePresses(int code) {
    if (!known(code)) return 0;
    const int presses = presses_[code];
    presses_[code] = 0;
    return presses;
}

void Keyboard::releaseAll() {
    down_.fill(false);
    presses_.fill(0);
}

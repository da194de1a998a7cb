/*
 * Keeps the holds of keys and of pads in separate flags while both add to one press count, so
 * releasing a key leaves a pad's hold in place. A key marked as held on arrival is barred from
 * counting until its release is reported or it is missing from the list of keys held now.
 */
#include "platform/keys/keyboard.h"

#include <algorithm>

void Keyboard::keyPressed(int code, bool autoRepeat) {
    if (!known(code) || !focused_ || heldFromElsewhere_[code]) return;
    down_[code] = true;
    if (!autoRepeat) ++presses_[code];
}

void Keyboard::keyReleased(int code) {
    if (!known(code)) return;
    down_[code] = false;
    heldFromElsewhere_[code] = false;
}

void Keyboard::heldOnArrival(int code) {
    if (known(code)) heldFromElsewhere_[code] = true;
}

bool Keyboard::waitingForRelease() const {
    return std::find(heldFromElsewhere_.begin(), heldFromElsewhere_.end(), true) !=
           heldFromElsewhere_.end();
}

void Keyboard::releaseArrivalsNotHeld(const std::vector<int>& heldNow) {
    for (int code = 0; code < KEY_CODES; ++code) {
        if (std::find(heldNow.begin(), heldNow.end(), code) == heldNow.end()) {
            heldFromElsewhere_[code] = false;
        }
    }
}

void Keyboard::focusChanged(bool focused) {
    focused_ = focused;
    releaseAll();
}

void Keyboard::padPressed(int code) {
    if (known(code) && focused_) ++presses_[code];
}

void Keyboard::padsHold(int code, bool held) {
    // A hold reported without the focus is stored as false, so it does not come alive when the
    // focus returns.
    if (known(code)) heldByPads_[code] = held && focused_;
}

bool Keyboard::isDown(int code) const {
    return known(code) && (down_[code] || heldByPads_[code]);
}

int Keyboard::takePresses(int code) {
    if (!known(code)) return 0;
    const int presses = presses_[code];
    presses_[code] = 0;
    return presses;
}

void Keyboard::releaseAll() {
    down_.fill(false);
    presses_.fill(0);
    // Arrival marks go too, so heldOnArrival has to be called after focusChanged for its mark to
    // last.
    heldFromElsewhere_.fill(false);
    heldByPads_.fill(false);
}

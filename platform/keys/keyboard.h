#pragma once

#include <array>
#include <vector>

#include "platform/keys/key_codes.h"

// What the keyboard did, per key code: whether a key is held, and how many times it went down
// since the game last asked. Fed by the window's events; knows nothing of where they come from.
class Keyboard {
   public:
    static constexpr int KEY_CODES = 256;

    void keyPressed(int code, bool autoRepeat);
    void keyReleased(int code);

    // Losing or regaining the focus releases every key and pad button and discards pending
    // presses; while the window has no focus, no key or button counts.
    void focusChanged(bool focused);

    // A key already held when the focus arrives went down in another window: neither it nor its
    // auto-repeat counts as held or as a press until it has been released.
    void heldOnArrival(int code);
    // Whether a key held on arrival has not been released yet.
    bool waitingForRelease() const;
    // Told the keys the window system reports held right now: a key held on arrival that is not
    // among them was let go, even when SDL did not report its release (it drops the release of a
    // key it never saw go down), and counts again from its next press.
    void releaseArrivalsNotHeld(const std::vector<int>& heldNow);

    // The game pads' buttons that stand for keys (platform/keys/game_pads.h): a button going down
    // is one press of its key, and the key is held while the keyboard or any pad holds it.
    void padPressed(int code);
    void padsHold(int code, bool held);

    // Whether the keyboard or a pad holds the key.
    bool isDown(int code) const;

    // Presses since the previous question for this key; asking resets the count.
    int takePresses(int code);

   private:
    static bool known(int code) { return code >= 0 && code < KEY_CODES; }
    void releaseAll();

    std::array<bool, KEY_CODES> down_{};
    std::array<int, KEY_CODES> presses_{};
    std::array<bool, KEY_CODES> heldFromElsewhere_{};
    std::array<bool, KEY_CODES> heldByPads_{};
    bool focused_ = true;
};

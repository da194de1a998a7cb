#pragma once

#include <array>

// Key codes the game asks about.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

// What the keyboard did, per key code: whether a key is held, and how many times it went down
// since the game last asked. Fed by the window's events; knows nothing of where they come from.
class Keyboard {
   public:
    static constexpr int KEY_CODES = 256;

    void keyPressed(int code, bool autoRepeat);
    void keyReleased(int code);

    // Losing or regaining the focus releases every key and discards pending presses; while the
    // window has no focus, no key counts.
    void focusChanged(bool focused);

    bool isDown(int code) const;

    // Presses since the previous question for this key; asking resets the count.
    int takePresses(int code);

   private:
    static bool known(int code) { return code >= 0 && code < KEY_CODES; }
    void releaseAll();

    std::array<bool, KEY_CODES> down_{};
    std::array<int, KEY_CODES> presses_{};
    bool focused_ = true;
};

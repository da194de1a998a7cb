#pragma once

// A game pad no hand holds, for tests: SDL's virtual joystick, shaped as a standard pad so SDL's
// game controllers map it as they map a real one. Plugged in while it lives. SDL hands over the
// pad's events although no window holds the focus (a dummy window never does); the game itself
// leaves that to SDL, which drops them while the player is in another window.
class VirtualPad {
   public:
    // The standard pad's buttons the tests press.
    enum class Button { SOUTH, BACK, START };

    // Throws std::runtime_error when SDL cannot make the pad.
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Queued for the window at once: a press and its release between two steps both arrive.
    void press(Button button);
    void release(Button button);

   private:
    void set(Button button, bool down);

    int id_;  // SDL's id of the pad; its device index moves as other pads leave
};

#pragma once

#include <SDL.h>

// The keys that switch the window between full screen and the size it had before: F11, and Enter
// with either Alt held. They are the window's, never the game's: their presses, auto-repeats and
// releases are taken out of what the keyboard hears. (Enter let go after Alt reaches the keyboard
// as the release of a key it never saw go down, which changes nothing there.)
class FullScreenKeys {
   public:
    enum class Verdict {
        GAMES,   // a key of the game's
        TAKEN,   // one of these keys, nothing to do
        SWITCH,  // one of these keys went down: switch
    };

    static Verdict judge(const SDL_KeyboardEvent& event);

   private:
    static bool switches(const SDL_Keysym& key);
};

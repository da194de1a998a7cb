#pragma once

#include <SDL.h>

// The keys that switch the window between full screen and the size it had before: F11, and Enter
// with either Alt held. They are the window's, never the game's: their presses, auto-repeats and
// releases are all taken out of what the keyboard hears, the release too when Alt was let go
// first.
class FullScreenKeys {
   public:
    enum class Verdict {
        GAMES,   // a key of the game's
        TAKEN,   // one of these keys, nothing to do
        SWITCH,  // one of these keys went down: switch
    };

    Verdict judge(const SDL_KeyboardEvent& event);

   private:
    static bool switches(const SDL_Keysym& key);

    SDL_Keycode held_ = SDLK_UNKNOWN;  // the key taken at its press, until its release
};

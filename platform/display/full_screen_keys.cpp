/*
 * Sorts key events without keeping any state between calls.
 */
#include "platform/display/full_screen_keys.h"

FullScreenKeys::Verdict FullScreenKeys::judge(const SDL_KeyboardEvent& event) {
    if (!switches(event.keysym)) return Verdict::GAMES;
    // A held key repeats its key-down event; counting repeats would flip the window back and
    // forth.
    const bool pressed = event.type == SDL_KEYDOWN && !event.repeat;
    return pressed ? Verdict::SWITCH : Verdict::TAKEN;
}

bool FullScreenKeys::switches(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

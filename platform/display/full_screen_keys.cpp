#include "platform/display/full_screen_keys.h"

FullScreenKeys::Verdict FullScreenKeys::judge(const SDL_KeyboardEvent& event) {
    const SDL_Keycode code = event.keysym.sym;
    if (event.type == SDL_KEYUP) {
        if (code != held_) return Verdict::GAMES;
        held_ = SDLK_UNKNOWN;
        return Verdict::TAKEN;
    }
    if (event.repeat)
        return code == held_ || switches(event.keysym) ? Verdict::TAKEN : Verdict::GAMES;
    if (!switches(event.keysym)) return Verdict::GAMES;
    held_ = code;
    return Verdict::SWITCH;
}

bool FullScreenKeys::switches(const SDL_Keysym& key) {
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

#include "platform/held_keys.h"

// Kept apart from the rest of platform/: the window system header brings Xlib's names, among
// them a Display of its own.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/keyboard.h"

namespace {

struct GameKey {
    int code;
    unsigned long keysym;  // X's name for the key
};

constexpr GameKey GAME_KEYS[] = {{KEY_ESCAPE, 0xff1b}, {KEY_SPACE, 0x0020}};

constexpr int KEYMAP_BYTES = 32;  // one bit for each of X's 256 key codes

}  // namespace

std::vector<int> keysHeldDown(SDL_Window* window) {
    std::vector<int> held;
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (!window || !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) {
        return held;
    }
    // SDL loads Xlib at run time; borrowing it keeps the game free of a link to it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return held;
    using QueryKeymap = int (*)(::Display*, char*);
    using KeysymToKeycode = unsigned char (*)(::Display*, unsigned long);
    const auto queryKeymap = reinterpret_cast<QueryKeymap>(SDL_LoadFunction(xlib, "XQueryKeymap"));
    const auto keycodeOf =
        reinterpret_cast<KeysymToKeycode>(SDL_LoadFunction(xlib, "XKeysymToKeycode"));
    char keymap[KEYMAP_BYTES] = {};
    if (queryKeymap && keycodeOf && queryKeymap(system.info.x11.display, keymap)) {
        for (const GameKey& key : GAME_KEYS) {
            const unsigned keycode = keycodeOf(system.info.x11.display, key.keysym);
            if (keycode != 0 && (keymap[keycode / 8] >> (keycode % 8) & 1)) held.push_back(key.code);
        }
    }
    SDL_UnloadObject(xlib);
    return held;
}

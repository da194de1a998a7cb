#include "platform/keys/held_keys.h"

#include "platform/keys/key_codes.h"
#include "platform/x11/xlib.h"

namespace {

// The game's keys (platform/keys/key_codes.h) by the names X gives them.
struct KeySym {
    int code;
    unsigned long keysym;
};

constexpr KeySym KEYSYMS[] = {{KEY_ESCAPE, 0xff1b}, {KEY_SPACE, 0x0020}};

constexpr int KEYMAP_BYTES = 32;  // one bit for each of X's 256 key codes

}  // namespace

std::vector<int> keysHeldDown(SDL_Window* window) {
    std::vector<int> held;
    Xlib::Connection* connection = Xlib::connectionOf(window);
    const Xlib* xlib = connection ? Xlib::get() : nullptr;
    char keymap[KEYMAP_BYTES] = {};
    if (!xlib || !xlib->queryKeymap(connection, keymap)) return held;
    for (const KeySym& key : KEYSYMS) {
        const unsigned keycode = xlib->keysymToKeycode(connection, key.keysym);
        if (keycode != 0 && (keymap[keycode / 8] >> (keycode % 8) & 1)) held.push_back(key.code);
    }
    return held;
}

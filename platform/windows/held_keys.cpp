#include "platform/keys/held_keys.h"

#include <windows.h>

#include "platform/keys/key_codes.h"

namespace {

// The game's keys (platform/keys/key_codes.h) by the names Windows gives them.
struct VirtualKey {
    int code;
    int virtualKey;
};

constexpr VirtualKey VIRTUAL_KEYS[] = {{KEY_ESCAPE, VK_ESCAPE}, {KEY_SPACE, VK_SPACE}};

constexpr SHORT DOWN_BIT = static_cast<SHORT>(0x8000);

}  // namespace

// Windows knows each key's state wherever it was pressed; the window is not needed to ask.
std::vector<int> keysHeldDown(SDL_Window*) {
    std::vector<int> held;
    for (const VirtualKey& key : VIRTUAL_KEYS) {
        if (GetAsyncKeyState(key.virtualKey) & DOWN_BIT) held.push_back(key.code);
    }
    return held;
}

#include "platform/held_keys.h"

// This window system cannot say: no key counts as held on arrival, and SDL's own reports alone
// tell what the keys do.
std::vector<int> keysHeldDown(SDL_Window*) {
    return {};
}

#include "platform/keys/held_keys.h"

// The page cannot say: no key counts as held on arrival, and the keys the page sends alone
// say what the keys do.
std::vector<int> keysHeldDown(SDL_Window*) {
    return {};
}

#include "platform/held_keys.h"

// A page learns of keys only through its own key events: it cannot ask which keys were pressed
// elsewhere and are still held.
std::vector<int> keysHeldDown(SDL_Window*) { return {}; }

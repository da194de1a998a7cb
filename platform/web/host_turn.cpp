#include "platform/host_turn.h"

#include <emscripten.h>

// A sleep of no length still returns to the browser's event loop (the game links with ASYNCIFY).
// The unit tests run under node without it, where there is no page to give way to.
void letHostRun() {
    if (emscripten_has_asyncify()) emscripten_sleep(0);
}

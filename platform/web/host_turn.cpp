#include "platform/host_turn.h"

#include <emscripten.h>

namespace {
// Whether the game runs in a worker of the page: its waits there hold up no page.
EM_JS(int, inWorker, (), { return typeof WorkerGlobalScope !== "undefined" ? 1 : 0; });

// A sleep of no length returns to the browser's event loop (the game links with ASYNCIFY). Only
// the page's main thread needs it: in the game's worker each turn would only delay the start (a
// timer of a few milliseconds), and the unit tests run under node without ASYNCIFY.
bool turnsHelpThePage() {
    static const bool help = emscripten_has_asyncify() && !inWorker();
    return help;
}
}  // namespace

void letHostRun() {
    if (turnsHelpThePage()) emscripten_sleep(0);
}

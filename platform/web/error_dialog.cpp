#include <emscripten.h>

#include "platform/platform.h"

// The page shows the message in place of the game: a browser's own alert() would stop the page
// until dismissed and look like the browser's, not the game's. The loader gives the game
// Module.showErrorDialog (packaging/web/contract.js).
void showErrorDialog(const std::string& title, const std::string& message) {
    EM_ASM(
        {
            if (Module.showErrorDialog) Module.showErrorDialog(UTF8ToString($0), UTF8ToString($1));
        },
        title.c_str(), message.c_str());
}

// Schlittenpost: drop presents from Santa's sleigh into the chimneys before the time runs out.

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "shell/program.h"

namespace {
constexpr int EXIT_START_FAILED = 1;

// A player who started the game from a menu sees no terminal: the message goes to a dialog too,
// unless SCHLITTENPOST_NO_DIALOG is set (automated runs, which nobody can click through).
int startFailed(const std::string& reason) {
    std::cerr << "schlittenpost: " << reason << '\n';
    if (!std::getenv("SCHLITTENPOST_NO_DIALOG")) {
        showErrorDialog("Schlittenpost", "Das Spiel kann nicht starten.\n\n" + reason);
    }
    return EXIT_START_FAILED;
}
}  // namespace

// The status leaves through exit(): in the browser the start-up hands the page its turns, and a
// main() that has once done so returns to nobody (the page took its first return, with status 0,
// as the end).
int main() {
    if (!enterProgramFolder()) std::exit(startFailed("cannot find the program's own folder"));
    int status = EXIT_SUCCESS;
    try {
        Program program(Clock::system(), Clock::wallMilliseconds());
        status = program.run();
    } catch (const PictureError& error) {
        status = startFailed(error.what());
    } catch (const DisplayError& error) {
        status = startFailed(error.what());
    }
    std::exit(status);
}

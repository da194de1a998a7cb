// Schlittenpost: drop presents from Santa's sleigh into the chimneys before the time runs out.

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/picture.h"
#include "platform/program_folder.h"
#include "shell/program.h"

namespace {
constexpr int EXIT_START_FAILED = 1;

// A player who started the game from a menu sees no terminal: the message goes to a dialog too,
// unless SCHLITTENPOST_NO_DIALOG is set (automated runs, which nobody can click through).
int startFailed(const std::string& reason) {
    std::cerr << "schlittenpost: " << reason << '\n';
    if (!std::getenv("SCHLITTENPOST_NO_DIALOG")) {
        Display::showError("Schlittenpost", "Das Spiel kann nicht starten.\n\n" + reason);
    }
    return EXIT_START_FAILED;
}
}  // namespace

int main() {
    if (!enterProgramFolder()) return startFailed("cannot find the program's own folder");
    try {
        Program program(Clock::system(), Clock::wallMilliseconds());
        return program.run();
    } catch (const PictureError& error) {
        return startFailed(error.what());
    } catch (const DisplayError& error) {
        return startFailed(error.what());
    }
}

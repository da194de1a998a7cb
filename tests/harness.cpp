/*
 * Runs the real Program on a fake clock, with key events fed straight to the test keyboard.
 */
#include "tests/harness.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/input/input.h"
#include "platform/testing.h"

void enterSourceTree() {
    const std::string media = MEDIA_DIR;
    // Cuts the last path component: "/a/game/media" gives "/a/game".
    const std::string tree = media.substr(0, media.rfind('/'));
    if (chdir(tree.c_str()) != 0) throw std::runtime_error("cannot enter " + tree);
}

Clock& prepareGame(Clock& clock, PlatformTesting::Target target) {
    enterSourceTree();
    PlatformTesting::useTarget(target);
    return clock;
}

// The clock is declared before the program, so it exists by now; prepareGame() runs as an
// argument, before Program's constructor loads pictures by relative path.
HeadlessGame::HeadlessGame(std::uint64_t seed, PlatformTesting::Target target)
    : program(prepareGame(clock, target), seed) {}

std::optional<int> HeadlessGame::step() {
    clock.stepBegins();
    return program.step();
}

int HeadlessGame::runUntilEnd(int stepLimit, std::optional<int>* status) {
    for (int steps = 1; steps <= stepLimit; ++steps) {
        if (const std::optional<int> end = step()) {
            if (status) *status = end;
            return steps;
        }
    }
    // Also the result when the end falls on the last allowed step; only the status tells the two
    // apart.
    return stepLimit;
}

void holdSpace() {
    PlatformTesting::keyboard().keyPressed(KEY_SPACE, false);
}

void releaseSpace() {
    PlatformTesting::keyboard().keyReleased(KEY_SPACE);
}

void HeadlessGame::pressSpace() {
    holdSpace();
    releaseSpace();
}

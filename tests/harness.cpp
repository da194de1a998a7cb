/*
 * Puts a whole game together for tests, entering the source tree and choosing the display target
 * before Program is constructed.
 */
#include "tests/harness.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/input.h"
#include "platform/testing.h"

void enterSourceTree() {
    const std::string media = MEDIA_DIR;
    // Drops the last path component: /src/media gives /src.
    const std::string tree = media.substr(0, media.rfind('/'));
    if (chdir(tree.c_str()) != 0) throw std::runtime_error("cannot enter " + tree);
}

namespace {
Clock& preparedClock(FakeClock& clock, PlatformTesting::Target target) {
    enterSourceTree();
    PlatformTesting::useTarget(target);
    return clock;
}
}  // namespace

// clock is declared before program in the class, so it is already constructed when its reference
// is passed on here.
HeadlessGame::HeadlessGame(std::uint64_t seed, PlatformTesting::Target target)
    : program(preparedClock(clock, target), seed) {}

std::optional<int> HeadlessGame::step() {
    return program.step();
}

int HeadlessGame::runUntilEnd(int stepLimit, std::optional<int>* status) {
    // The ending step counts too: an end on the third step returns 3. At the limit, *status stays
    // untouched.
    for (int steps = 1; steps <= stepLimit; ++steps) {
        if (const std::optional<int> end = step()) {
            if (status) *status = end;
            return steps;
        }
    }
    return stepLimit;
}

void HeadlessGame::pressSpace() {
    PlatformTesting::keyboard().keyPressed(KEY_SPACE, false);
    PlatformTesting::keyboard().keyReleased(KEY_SPACE);
}

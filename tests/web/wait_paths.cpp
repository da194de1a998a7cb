// A short game on the browser's clock, started as shell/main.cpp starts it and played to its
// end: every wait of the tick timer, in play and in the game over's own loop, hands the page
// back to the browser, through the game's try blocks and virtual calls. Linked with assertions,
// the page stops with an error when such a wait is reached through a function that ASYNCIFY left
// out (cmake/web/web.cmake); tests/web/wait_paths.mjs wants it to end normally.

#include "tests/harness.h"
#include "world/player_state.h"

namespace {
constexpr std::uint64_t SEED = 3;
// Play time for a second of play; the game over's messages then fade for about five seconds.
constexpr float PLAY_SECONDS = 1.0f;
}  // namespace

int main() {
    Program program(prepareGame(Clock::system(), PlatformTesting::Target::WINDOW), SEED);
    TPlayerState::timeLeft = PLAY_SECONDS;
    return program.run();
}

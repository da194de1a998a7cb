// What one game step costs, apart from the window: the simulation alone (drawing goes nowhere),
// and one frame of a typical scene drawn by SDL's software renderer into an offscreen surface of
// the window's size. Each case also reports the allocations it makes (SDL's included).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "effects/message.h"
#include "effects/snowflake.h"
#include "platform/drawing/graphics.h"
#include "platform/testing.h"
#include "scene/scene.h"
#include "shell/program.h"
#include "shell/screen.h"
#include "tests/allocation_counter.h"
#include "tests/harness.h"
#include "world/argue.h"
#include "world/house.h"
#include "world/player_state.h"
#include "world/present.h"

namespace {

constexpr std::uint64_t SEED = 20241224;
// Space once a second, as bench/linux.sh presses it.
constexpr int STEPS_PER_PRESS = Scene::STEPS_PER_SECOND;
// A typical scene: at least this many steps for a street of houses, presents and their messages,
// then on until a house with bad kids shows its markers.
constexpr int SCENE_STEPS = 400;
constexpr int SCENE_STEP_LIMIT = 4000;

// The whole headless game of the tests, with Space pressed once a second. Presents that miss cost
// play time, so the game would end within half a minute; the benchmark keeps it in play by giving
// the time back, which no step's work depends on.
class PlayedGame {
   public:
    explicit PlayedGame(PlatformTesting::Target target) : game_(SEED, target) {}

    void step() {
        if (++steps_ % STEPS_PER_PRESS == 0) game_.pressSpace();
        TPlayerState::timeLeft = TPlayerState::START_TIME;
        if (game_.step()) throw std::logic_error("the game ended during a benchmark");
    }

    void playTypicalScene() {
        for (int i = 0; i < SCENE_STEPS; ++i) step();
        for (int i = SCENE_STEPS; i < SCENE_STEP_LIMIT && TArgue::argueList.empty(); ++i) step();
    }

    TScreen& screen() { return game_.program.screen(); }

   private:
    HeadlessGame game_;
    int steps_ = 0;
};

void reportScene(benchmark::State& state) {
    state.counters["houses"] = static_cast<double>(THouse::houseList.count());
    state.counters["markers"] = static_cast<double>(TArgue::argueList.count());
    state.counters["presents"] = static_cast<double>(TPresent::presentList.count());
    state.counters["messages"] = static_cast<double>(TMessage::messageList.count());
    state.counters["flakes"] = static_cast<double>(TSnowflake::snowflakeList.count());
}

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// One step of play: update, scroll and a draw whose calls reach no display.
void BM_SimulationStep(benchmark::State& state) {
    PlayedGame game(PlatformTesting::Target::NONE);
    game.playTypicalScene();
    const std::uint64_t before = allocationCount();
    for (auto _ : state) game.step();
    reportAllocations(state, before);
    reportScene(state);
}
BENCHMARK(BM_SimulationStep);

// One frame of a typical scene: clear, background, HUD, presents, houses, sleigh, messages, argue
// markers and snow, drawn into a software surface of the window's size.
void BM_DrawFrame(benchmark::State& state) {
    PlayedGame game(PlatformTesting::Target::OFFSCREEN);
    game.playTypicalScene();
    game.screen().draw();  // pictures drawn for the first time become textures here
    const std::uint64_t before = allocationCount();
    for (auto _ : state) game.screen().draw();
    reportAllocations(state, before);
    reportScene(state);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

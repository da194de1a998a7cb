/*
 * Builds the world, steps it once per tick and tears it down again. A step yields nothing while
 * the game goes on and a status once Escape, a close request or a ProgramEnd thrown inside the
 * update ends it.
 */
#include "shell/program.h"

#include "effects/snowflake.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "shell/release_world.h"
#include "world/argue.h"
#include "world/house.h"
#include "world/present.h"

Program::Program(Clock& clock, std::uint64_t seed)
    : frameTimer_(clock, [] { Input::pumpEvents(); }) {
    releaseWorld();
    try {
        Random::seed(seed);
        gameScreen_ = std::make_unique<TScreen>(frameTimer_);
        TPresent::init();
        THouse::init();
        TArgue::init();
        TSnowflake::init();
        frameTimer_.start(Scene::STEPS_PER_SECOND);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the same teardown happens
        // here before the exception travels on.
        gameScreen_.reset();
        releaseWorld();
        throw;
    }
}

Program::~Program() {
    gameScreen_.reset();
    releaseWorld();
}

int Program::run() {
    for (;;) {
        if (const std::optional<int> status = step()) return *status;
    }
}

std::optional<int> Program::step() {
    try {
        frameTimer_.wait();
        if (Input::keyDown(KEY_ESCAPE)) return 0;
        gameScreen_->update(TScreen::PLAY);
        if (Input::closeRequested()) return 0;
        return std::nullopt;
    } catch (const ProgramEnd& end) {
        return end.status;
    }
}

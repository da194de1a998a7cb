/*
 * Answers the game's questions from one static keyboard and close flag. Each question first lets
 * the current display, if there is one, feed its events into that state, and then reads it; the
 * free functions at the end reach the same state without handling events.
 */
#include "platform/input/input.h"

#include "platform/display/display.h"
#include "platform/input/input_state.h"
#include "platform/keys/keyboard.h"

namespace {
struct InputState {
    Keyboard keyboard;
    bool closeRequested = false;
};

InputState& state() {
    // Built on the first call, so it is ready whenever it is first asked for.
    static InputState input;
    return input;
}
}  // namespace

void Input::pumpEvents() {
    if (Display* display = Display::current()) {
        display->pumpEvents(state().keyboard, state().closeRequested);
    }
}

bool Input::keyDown(int code) {
    pumpEvents();
    return state().keyboard.isDown(code);
}

int Input::keyHits(int code) {
    pumpEvents();
    return state().keyboard.takePresses(code);
}

bool Input::closeRequested() {
    pumpEvents();
    const bool requested = state().closeRequested;
    state().closeRequested = false;
    return requested;
}

void Input::reset() {
    state() = InputState{};
}

Keyboard& inputKeyboard() {
    return state().keyboard;
}

void requestInputClose() {
    state().closeRequested = true;
}

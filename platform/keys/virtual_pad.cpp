/*
 * Attaches a virtual joystick to SDL, opens it as a game controller, and works its buttons through
 * the joystick buttons that SDL's mapping names. Only the instance id is kept; the controller and
 * the device index are looked up from it when needed. The destructor undoes the constructor's
 * start, attach and open in reverse order.
 */
#include "platform/keys/virtual_pad.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace {
SDL_GameControllerButton sdlButton(VirtualPad::Button button) {
    switch (button) {
        case VirtualPad::Button::SOUTH:
            return SDL_CONTROLLER_BUTTON_A;
        case VirtualPad::Button::BACK:
            return SDL_CONTROLLER_BUTTON_BACK;
        case VirtualPad::Button::START:
            return SDL_CONTROLLER_BUTTON_START;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
}

// Searches the devices present now, since an index holds only until the list changes; gives -1
// when no device has the id.
int deviceIndexOf(SDL_JoystickID id) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) return index;
    }
    return -1;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}
}  // namespace

VirtualPad::VirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) fail("cannot start the game controllers");
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    SDL_GameController* controller = index < 0 ? nullptr : SDL_GameControllerOpen(index);
    if (!controller) {
        // Copied before the clean-up, whose own SDL calls may replace the error text.
        const std::string reason = SDL_GetError();
        // No destructor runs for an object whose constructor throws, so the steps already taken
        // are undone here. A negative index means nothing was attached.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("cannot plug in a virtual pad: " + reason);
    }
    id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

VirtualPad::~VirtualPad() {
    // The controller is found through the joystick's id, so it is closed before the joystick is
    // detached.
    SDL_GameControllerClose(SDL_GameControllerFromInstanceID(id_));
    SDL_JoystickDetachVirtual(deviceIndexOf(id_));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::press(Button button) {
    set(button, true);
}

void VirtualPad::release(Button button) {
    set(button, false);
}

// Sets the joystick's button that SDL's mapping reads as the pad's button.
void VirtualPad::set(Button button, bool down) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id_);
    const SDL_GameControllerButtonBind bind =
        SDL_GameControllerGetBindForButton(controller, sdlButton(button));
    // A mapping may also tie a pad button to an axis or a hat, or to nothing. bind.value.button
    // has meaning only for a button binding, so the type is tested before it is read.
    if (bind.bindType != SDL_CONTROLLER_BINDTYPE_BUTTON ||
        SDL_JoystickSetVirtualButton(SDL_GameControllerGetJoystick(controller), bind.value.button,
                                     down ? SDL_PRESSED : SDL_RELEASED) != 0) {
        fail("cannot press the virtual pad's button");
    }
    SDL_JoystickUpdate();  // into SDL's queue at once, as a real pad's press goes
}

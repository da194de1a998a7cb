/*
 * Follows SDL's controller events to keep a list of pads with the mapped buttons each one holds,
 * and passes presses and holds on to the keyboard. A hold is worked out afresh over all the pads
 * after each change, so one pad's release cannot end another's hold.
 */
#include "platform/keys/game_pads.h"

#include <algorithm>

GamePads::GamePads(Reader reader)
    : reader_(reader),
      started_(reader == Reader::SDL && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

GamePads::~GamePads() {
    for (const Pad& pad : pads_) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    }
    // A quit is due only for a start that succeeded, because SDL counts the starts of a subsystem.
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamePads::handle(const SDL_Event& event, Keyboard& keyboard) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            plugged(event.cdevice.which);  // here a device index, not yet a pad's id
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            unplugged(event.cdevice.which, keyboard);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, event.cbutton.button,
                   event.type == SDL_CONTROLLERBUTTONDOWN, keyboard);
            break;
        default:
            break;
    }
}

void GamePads::focusChanged() {
    // If a release went unseen during the change, a flag left set would make button() skip the
    // next press as no change. The keyboard clears its own record of pad holds in its
    // focusChanged.
    for (Pad& pad : pads_) pad.held.fill(false);
}

// SDL announces the pads plugged in before the start once the game controllers start. A pad
// opened twice would count each press twice.
void GamePads::plugged(int deviceIndex) {
    if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != pads_.end()) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    pads_.push_back(
        Pad{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
}

void GamePads::unplugged(SDL_JoystickID id, Keyboard& keyboard) {
    const auto pad = find(id);
    if (pad == pads_.end()) return;
    if (pad->controller) SDL_GameControllerClose(pad->controller);
    pads_.erase(pad);
    // The pad is off the list before the holds are worked out again: Space held by two pads stays
    // held when one leaves and is let go when the second does.
    for (std::size_t which = 0; which < BUTTON_KEYS.size(); ++which) tellHeld(which, keyboard);
}

void GamePads::button(SDL_JoystickID id, Uint8 button, bool down, Keyboard& keyboard) {
    auto pad = find(id);
    if (pad == pads_.end()) {
        if (reader_ != Reader::HOST) return;
        // Inserting may move the entries, so the returned iterator replaces the old one. The null
        // controller tells the clean-up that there is nothing to close.
        pad = pads_.insert(pads_.end(), Pad{id, nullptr});
    }
    for (std::size_t which = 0; which < BUTTON_KEYS.size(); ++which) {
        // A second down without an up between them stops here and adds no press.
        if (BUTTON_KEYS[which].button != button || pad->held[which] == down) continue;
        pad->held[which] = down;
        if (down) keyboard.padPressed(BUTTON_KEYS[which].code);
        tellHeld(which, keyboard);
    }
}

std::vector<GamePads::Pad>::iterator GamePads::find(SDL_JoystickID id) {
    return std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
}

void GamePads::tellHeld(std::size_t which, Keyboard& keyboard) const {
    const bool held =
        std::any_of(pads_.begin(), pads_.end(), [which](const Pad& p) { return p.held[which]; });
    keyboard.padsHold(BUTTON_KEYS[which].code, held);
}

#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "platform/keys/key_codes.h"
#include "platform/keys/keyboard.h"

// The game pads plugged in, as SDL's game controllers with its built-in mappings, and the game's
// keys their buttons stand for. A pad plugged in before the start or during play works at once;
// one unplugged lets go of what it held. The keyboard hears which keys the pads hold and each
// press; a key stays held while any pad or the keyboard holds it.
class GamePads {
   public:
    // Who reads the pads: SDL, whose game controllers are opened as they are plugged in, or the
    // host, which reads them itself and queues their buttons as SDL's controller events under
    // ids of its own (the browser's page, whose worker has no pads: platform/web/page_input.cpp).
    // A host's pad plays from its first button on.
    enum class Reader { SDL, HOST };

    // Starts SDL's game controllers when SDL reads the pads; where they cannot start, no pad
    // plays and the keyboard does.
    explicit GamePads(Reader reader);
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    // A pad plugged in or out, or a button of one; any other event is left alone.
    void handle(const SDL_Event& event, Keyboard& keyboard);
    // Losing or regaining the window's focus lets go of every button, as the keyboard does of
    // every key: a button held meanwhile counts again once pressed anew.
    void focusChanged();

   private:
    // A button of the pad and the key it stands for.
    struct ButtonKey {
        SDL_GameControllerButton button;
        int code;
    };
    // The south face button (A, Cross) drops a present as Space does; Back (Select, View) ends
    // the game as Escape held does. Start does nothing: the game has no pause.
    static constexpr std::array<ButtonKey, 2> BUTTON_KEYS{{
        {SDL_CONTROLLER_BUTTON_A, KEY_SPACE},
        {SDL_CONTROLLER_BUTTON_BACK, KEY_ESCAPE},
    }};

    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;  // null for a pad the host reads
        std::array<bool, BUTTON_KEYS.size()> held{};
    };

    void plugged(int deviceIndex);
    void unplugged(SDL_JoystickID id, Keyboard& keyboard);
    void button(SDL_JoystickID id, Uint8 button, bool down, Keyboard& keyboard);
    std::vector<Pad>::iterator find(SDL_JoystickID id);
    // Tells the keyboard whether any pad still holds the key of BUTTON_KEYS[which].
    void tellHeld(std::size_t which, Keyboard& keyboard) const;

    Reader reader_;
    bool started_;
    std::vector<Pad> pads_;
};

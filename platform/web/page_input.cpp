#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <array>

// The page's keys, game pads and focus, called by the game's loader (packaging/web/loader.js)
// once the game runs, and queued as SDL's events for the display to hand to the keyboard and the
// pads (platform/game_pads.h, read by the page as their host). The functions are the contract's
// PAGE_EXPORTS (packaging/web/contract.js), the key codes its GAME_KEYS and the pads' buttons its
// PAD_BUTTONS. The page shows the game while it still loads its pictures: a key or button
// pressed or held then waits in the queue for the window, rather than being lost.

namespace {
// The buttons of the Gamepad API's standard mapping the game hears, by their index in a pad's
// buttons, as SDL's game controllers name them: the south face button and Back.
struct StandardButton {
    int index;
    SDL_GameControllerButton button;
};
constexpr std::array<StandardButton, 2> STANDARD_BUTTONS{{
    {0, SDL_CONTROLLER_BUTTON_A},
    {8, SDL_CONTROLLER_BUTTON_BACK},
}};

void push(SDL_Event& event) {
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}
}  // namespace

extern "C" {

// A key's code as the game knows it (KEY_SPACE, KEY_ESCAPE), whether it went down or up, and
// whether the browser repeats a held key.
EMSCRIPTEN_KEEPALIVE void pageKey(int code, int down, int repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = code;
    push(event);
}

// A button of the page's pad went down or up: pad is the pad's index in the Gamepad API (the
// id the game knows it by), button the button's index in the standard mapping.
EMSCRIPTEN_KEEPALIVE void pagePad(int pad, int button, int down) {
    const auto heard =
        std::find_if(STANDARD_BUTTONS.begin(), STANDARD_BUTTONS.end(),
                     [button](const StandardButton& b) { return b.index == button; });
    if (heard == STANDARD_BUTTONS.end()) return;
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = pad;
    event.cbutton.button = heard->button;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(event);
}

// The page gained or lost the focus: the game lets go of every key either way.
EMSCRIPTEN_KEEPALIVE void pageFocus(int focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    push(event);
}
}

#include <SDL.h>
#include <emscripten.h>

// The page's keys and focus, called by the game's loader (packaging/web/loader.js) once the
// game runs, and queued as SDL's events for the display to hand to the keyboard. Both functions
// are the contract's PAGE_EXPORTS (packaging/web/contract.js), and the key codes its GAME_KEYS. The
// page shows the game while it still loads its pictures: a key pressed or held then waits in the
// queue for the window, rather than being lost.

namespace {
void push(SDL_Event& event) {
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}
}  // namespace

extern "C" {

// A key's code as the game knows it (Space 32, Escape 27), whether it went down or up, and
// whether the browser repeats a held key.
EMSCRIPTEN_KEEPALIVE void pageKey(int code, int down, int repeat) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = code;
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

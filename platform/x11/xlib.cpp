#include "platform/x11/xlib.h"

// Kept apart from the rest of platform/: the window system header brings Xlib's names, among
// them a Display of its own.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {
constexpr const char* XLIB_FILE = "libX11.so.6";

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return function != nullptr;
}

// Kept loaded for the rest of the run, like SDL's own copy.
bool loadXlib(Xlib& xlib) {
    void* library = SDL_LoadObject(XLIB_FILE);
    return library && find(library, "XQueryKeymap", xlib.queryKeymap) &&
           find(library, "XKeysymToKeycode", xlib.keysymToKeycode) &&
           find(library, "XQueryExtension", xlib.queryExtension);
}
}  // namespace

Xlib::Connection* Xlib::connectionOf(SDL_Window* window) {
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (!window || !SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return system.info.x11.display;
}

const Xlib* Xlib::get() {
    static Xlib xlib{};
    static const bool loaded = loadXlib(xlib);
    return loaded ? &xlib : nullptr;
}

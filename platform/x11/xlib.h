#pragma once

struct SDL_Window;
struct _XDisplay;

// The few Xlib calls the game makes, borrowed from the Xlib that SDL itself loads at run time, so
// the game needs no link to it. Loaded once, on first use.
class Xlib {
   public:
    using Connection = _XDisplay;

    // The X connection of an SDL window; null when the window is not on X11.
    static Connection* connectionOf(SDL_Window* window);
    // Null when Xlib or one of its calls cannot be found.
    static const Xlib* get();

    int (*queryKeymap)(Connection*, char*);
    unsigned char (*keysymToKeycode)(Connection*, unsigned long);
    int (*queryExtension)(Connection*, const char*, int*, int*, int*);
};

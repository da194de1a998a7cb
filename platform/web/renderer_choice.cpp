#include "platform/renderer_choice.h"

#include <SDL.h>

// WebGL through SDL's OpenGL ES 2 renderer; where the browser offers no WebGL, SDL's software
// renderer drawing into the canvas. SDL_RENDER_DRIVER (the page sets it from ?renderer=) wins.
SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!userChoice || !*userChoice) {
        if (SDL_Renderer* webGl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            return webGl;
        }
    }
    return SDL_CreateRenderer(window, -1, 0);
}

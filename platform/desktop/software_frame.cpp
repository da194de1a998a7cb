#include "platform/display/software_frame.h"

#include <SDL.h>

// SDL's own presentation: the renderer already drew into the window's framebuffer.
void presentSoftwareFrame(SDL_Surface*, SDL_Renderer* renderer) {
    SDL_RenderPresent(renderer);
}

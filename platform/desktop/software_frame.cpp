#include "platform/display/software_frame.h"

#include <SDL.h>

void presentSoftwareFrame(SDL_Window*, SDL_Surface*, SDL_Renderer* renderer) {
    SDL_RenderPresent(renderer);
}

#include "platform/program_folder.h"

#include <SDL.h>
#include <unistd.h>

bool enterProgramFolder() {
    char* folder = SDL_GetBasePath();
    if (!folder) return false;
    const bool entered = chdir(folder) == 0;
    SDL_free(folder);
    return entered;
}

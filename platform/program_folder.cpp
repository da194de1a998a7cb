#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/platform.h"

bool enterProgramFolder() {
    char* folder = SDL_GetBasePath();
    if (!folder) return false;
    std::error_code failed;
    // SDL names the folder in UTF-8 on every system.
    std::filesystem::current_path(std::filesystem::path(reinterpret_cast<const char8_t*>(folder)),
                                  failed);
    SDL_free(folder);
    return !failed;
}

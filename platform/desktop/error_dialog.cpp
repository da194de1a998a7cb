/*
 * Blocks in an SDL error box, without a parent window.
 */
#include <SDL.h>

#include "platform/platform.h"

void showErrorDialog(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

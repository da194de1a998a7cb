/*
 * Picks a window's SDL renderer by ruling out OpenGL that rasterises on the CPU. The cheap test
 * comes first, before any renderer exists; if it finds nothing, an accelerated renderer is made,
 * questioned, and destroyed again if it draws on the CPU. What is left falls to the software
 * driver, and finally to SDL's own choice.
 */
#include "platform/desktop/renderer_choice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>
#include <initializer_list>

#include "platform/desktop/opengl_on_cpu.h"
#include "platform/display/cpu_rasteriser.h"

namespace {

bool envSaysYes(const char* name) {
    const char* value = SDL_getenv(name);
    if (!value) return false;
    for (const char* yes : {"1", "true", "yes", "y"}) {
        if (SDL_strcasecmp(value, yes) == 0) return true;
    }
    return false;
}

// Mesa's own switch to its software rasteriser; otherwise the window system is asked.
bool openGlOnCpuHere(SDL_Window* window) {
    return envSaysYes("LIBGL_ALWAYS_SOFTWARE") || openGlOnlyOnCpu(window);
}

bool drawsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // Six characters are compared, so "opengles2" goes on to the name check just as "opengl" does.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // Direct3D, Metal: a GPU
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // The lookup and the call need a current OpenGL context, which the renderer under test has set
    // up.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    return name && namesCpuRasteriser(name);
}

}  // namespace

SDL_Renderer* createFramebufferRenderer(SDL_Window* window) {
    // Set before the renderer is made, because SDL reads the hint when it creates the window's
    // framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // set by the user, the variable wins
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
            return SDL_CreateRenderer(window, i, 0);
        }
    }
    return nullptr;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (userChoice && *userChoice) return SDL_CreateRenderer(window, -1, 0);
    const bool onCpu = openGlOnCpuHere(window);
    if (!onCpu) {
        SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (accelerated && !drawsOnCpu(accelerated)) return accelerated;
        // A window can carry only one renderer, so this one must go before another can be made.
        if (accelerated) SDL_DestroyRenderer(accelerated);
    }
    if (SDL_Renderer* software = createFramebufferRenderer(window)) return software;
    return SDL_CreateRenderer(window, -1, 0);
}

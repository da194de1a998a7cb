#include "platform/renderer_choice.h"

// Kept apart from the rest of platform/: the window system header brings Xlib's names, among
// them a Display of its own.
#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <cstring>
#include <initializer_list>

namespace {

// X extensions through which OpenGL reaches a GPU: Mesa's direct rendering, NVIDIA's driver.
constexpr const char* GPU_GL_X_EXTENSIONS[] = {"DRI3", "DRI2", "NV-GLX"};

// GL_RENDERER names of OpenGL drivers that rasterise on the CPU.
constexpr const char* CPU_GL_RENDERERS[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                            "SWR"};

bool envSaysYes(const char* name) {
    const char* value = SDL_getenv(name);
    if (!value) return false;
    for (const char* yes : {"1", "true", "yes", "y"}) {
        if (SDL_strcasecmp(value, yes) == 0) return true;
    }
    return false;
}

// Tells without making an OpenGL context, which on a software rasteriser alone costs about
// 0.3 s and 75 MiB: an X server offering none of the GPU extensions can only have OpenGL on the
// CPU (Xvfb, a virtual machine without 3D, a remote display). False when it cannot tell, so
// that OpenGL itself is asked.
bool openGlOnlyOnCpu(SDL_Window* window) {
    if (envSaysYes("LIBGL_ALWAYS_SOFTWARE")) return true;
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return false;
    // SDL loads Xlib at run time; borrowing it keeps the game free of a link to it. The window's
    // own connection is asked: a second one would cost the start several milliseconds.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using QueryExtension = int (*)(::Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool gpuReachable = query == nullptr;  // cannot tell: let OpenGL itself say
    for (const char* extension : GPU_GL_X_EXTENSIONS) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(system.info.x11.display, extension, &opcode, &event, &error)) {
            gpuReachable = true;
        }
    }
    SDL_UnloadObject(xlib);
    return !gpuReachable;
}

bool drawsOnCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // Direct3D, Metal: a GPU
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return false;
    for (const char* cpu : CPU_GL_RENDERERS) {
        if (std::strstr(name, cpu)) return true;
    }
    return false;
}

// SDL's software renderer drawing straight into the window's framebuffer. SDL's own default
// would copy that framebuffer through a texture of an accelerated renderer every frame.
SDL_Renderer* createFramebufferRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // set by the user, the variable wins
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
            return SDL_CreateRenderer(window, i, 0);
        }
    }
    return nullptr;
}

}  // namespace

SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    const char* userChoice = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (userChoice && *userChoice) return SDL_CreateRenderer(window, -1, 0);
    if (!openGlOnlyOnCpu(window)) {
        SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (accelerated && !drawsOnCpu(accelerated)) return accelerated;
        if (accelerated) SDL_DestroyRenderer(accelerated);
    }
    if (SDL_Renderer* software = createFramebufferRenderer(window)) return software;
    return SDL_CreateRenderer(window, -1, 0);
}

#include "platform/gpu_probe.h"

// Kept apart from the rest of platform/: the window system header brings Xlib's names, among
// them a Display of its own.
#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

namespace {

// X extensions through which OpenGL reaches a GPU: Mesa's direct rendering, NVIDIA's driver.
constexpr const char* GPU_GL_X_EXTENSIONS[] = {"DRI3", "DRI2", "NV-GLX"};

bool envSaysYes(const char* name) {
    const char* value = SDL_getenv(name);
    if (!value) return false;
    for (const char* yes : {"1", "true", "yes", "y"}) {
        if (SDL_strcasecmp(value, yes) == 0) return true;
    }
    return false;
}

}  // namespace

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

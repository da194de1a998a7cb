#include "platform/desktop/opengl_on_cpu.h"

#include "platform/x11/xlib.h"

namespace {
// X extensions through which OpenGL reaches a GPU: Mesa's direct rendering, NVIDIA's driver.
constexpr const char* GPU_GL_X_EXTENSIONS[] = {"DRI3", "DRI2", "NV-GLX"};
}  // namespace

// An X server offering none of the GPU extensions can only have OpenGL on the CPU (Xvfb, a
// virtual machine without 3D, a remote display). The window's own connection is asked: a second
// one would cost the start several milliseconds.
bool openGlOnlyOnCpu(SDL_Window* window) {
    Xlib::Connection* connection = Xlib::connectionOf(window);
    const Xlib* xlib = connection ? Xlib::get() : nullptr;
    if (!xlib) return false;
    for (const char* extension : GPU_GL_X_EXTENSIONS) {
        int opcode = 0, event = 0, error = 0;
        if (xlib->queryExtension(connection, extension, &opcode, &event, &error)) return false;
    }
    return true;
}

#include "platform/gpu_probe.h"

#include <emscripten.h>

// Whether the browser's WebGL rasterises on the CPU (SwiftShader, llvmpipe: no usable GPU, or a
// browser that will not use it). Asked of a throwaway context, before the game makes its own.
// Without WebGL at all SDL falls back to its software renderer by itself.
bool openGlOnlyOnCpu(SDL_Window*) {
    return EM_ASM_INT({
        const gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
    }) != 0;
}

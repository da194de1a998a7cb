#include "platform/gpu_probe.h"

#include <emscripten.h>

// Whether the browser's WebGL rasterises on the CPU (SwiftShader, llvmpipe: no usable GPU, or a
// browser that will not use it). The page looks while the game loads, in a worker
// (packaging/web/index.html): making a WebGL context keeps its thread busy for 100 ms and more.
// Where the page has no answer, a throwaway context of our own is asked, before the game makes
// its own. Without WebGL at all SDL falls back to its software renderer by itself.
EM_JS(int, webglOnlyOnCpu, (), {
    let name = Module.webglRenderer;
    if (typeof name !== "string") {
        const gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
    }
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});

bool openGlOnlyOnCpu(SDL_Window*) {
    return webglOnlyOnCpu() != 0;
}

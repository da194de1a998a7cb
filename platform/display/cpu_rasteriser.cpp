/*
 * Recognises CPU rasterisers by a case-sensitive search for known names.
 */
#include "platform/display/cpu_rasteriser.h"

#include <cstring>

namespace {
constexpr const char* CPU_GL_RENDERERS[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                            "SWR"};
}  // namespace

bool namesCpuRasteriser(const char* glRenderer) {
    for (const char* cpu : CPU_GL_RENDERERS) {
        // A substring is enough, since drivers may add details after the name.
        if (std::strstr(glRenderer, cpu)) return true;
    }
    return false;
}

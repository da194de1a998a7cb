#pragma once

// Whether an OpenGL driver's GL_RENDERER name is one of the drivers that rasterise on the CPU
// (Mesa's llvmpipe and softpipe, and their forerunners).
bool namesCpuRasteriser(const char* glRenderer);

#pragma once

struct SDL_Window;

// Whether OpenGL for this window can only run on the CPU (a software rasteriser), told without
// making an OpenGL context, which on a software rasteriser alone costs about 0.3 s and 75 MiB.
// LIBGL_ALWAYS_SOFTWARE=1 says so outright; otherwise an X server offering none of the GPU
// extensions can only have OpenGL on the CPU (Xvfb, a virtual machine without 3D, a remote
// display). False when it cannot tell, so that OpenGL itself is asked.
bool openGlOnlyOnCpu(SDL_Window* window);

#pragma once

struct SDL_Window;

// Whether OpenGL can only rasterise on the CPU for this window, told without making an OpenGL
// context (on a software rasteriser that alone costs about 0.3 s and 75 MiB). False when the
// window system cannot tell, so that OpenGL itself is asked.
bool openGlOnlyOnCpu(SDL_Window* window);

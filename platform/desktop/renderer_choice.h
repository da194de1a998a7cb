#pragma once

struct SDL_Renderer;
struct SDL_Window;

// The renderer that costs least CPU for the window: SDL's accelerated renderer on a real GPU;
// where OpenGL is only a software rasteriser or missing, SDL's software renderer drawing straight
// into the window's framebuffer. A renderer the user named in SDL_RENDER_DRIVER always wins.
// Null when SDL can make none.
SDL_Renderer* createWindowRenderer(SDL_Window* window);

// SDL's software renderer drawing straight into the window's framebuffer. SDL's own default
// would copy that framebuffer through a texture of an accelerated renderer every frame. Null
// when SDL has no software renderer.
SDL_Renderer* createFramebufferRenderer(SDL_Window* window);

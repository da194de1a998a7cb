#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

// Shows the frame that SDL's software renderer drew into frame, the window's framebuffer or the
// surface that stands for a window: SDL's own presentation, except where a target hands the
// frame over more cheaply itself. window is null where a surface stands for it.
void presentSoftwareFrame(SDL_Window* window, SDL_Surface* frame, SDL_Renderer* renderer);

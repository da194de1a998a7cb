#pragma once

struct SDL_Renderer;
struct SDL_Surface;

// Shows the frame that SDL's software renderer drew into frame, the window's framebuffer or the
// surface that stands for a window: SDL's own presentation, except where a target hands the
// frame's pixels over more cheaply itself.
void presentSoftwareFrame(SDL_Surface* frame, SDL_Renderer* renderer);

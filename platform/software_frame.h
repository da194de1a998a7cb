#pragma once

struct SDL_Renderer;
struct SDL_Window;

// Shows the frame that SDL's software renderer drew into the window's framebuffer: SDL's own
// presentation, except where a target hands the framebuffer over more cheaply itself.
void presentSoftwareFrame(SDL_Window* window, SDL_Renderer* renderer);

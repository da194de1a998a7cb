#pragma once

#include <vector>

struct SDL_Window;

// The game's keys (Escape, Space) that the window system reports held down right now, wherever
// they were pressed. SDL tells only what happened while the window had the focus. Empty where the
// window system cannot say.
std::vector<int> keysHeldDown(SDL_Window* window);

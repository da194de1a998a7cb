/*
 * Answers no without looking at the window, leaving other checks to decide.
 */
#include "platform/gpu_probe.h"

bool openGlOnlyOnCpu(SDL_Window*) {
    return false;
}

// The floor for bench/linux.sh: a bare SDL program with a window of the game's size that only
// clears and presents at the game's step rate, with the cheapest presentation SDL has on a machine
// without a GPU (its software renderer, straight into the window's framebuffer). It logs every
// presented frame to SCHLITTENPOST_BENCH_LOG through the game's frame log, and ends on SIGTERM.
//
// `bench_floor --default-renderer` prints the renderer SDL picks by default for such a window.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/desktop/renderer_choice.h"
#include "platform/time/clock.h"
#include "platform/time/frame_log.h"
#include "platform/time/tick_timer.h"
#include "scene/scene.h"

namespace {

int printDefaultRenderer() {
    SDL_Window* window =
        SDL_CreateWindow("Schlittenpost", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         Scene::WIDTH, Scene::HEIGHT, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    std::puts(info.name);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--default-renderer") == 0) return printDefaultRenderer();

    SDL_Window* window = SDL_CreateWindow("Schlittenpost", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, Scene::WIDTH, Scene::HEIGHT, 0);
    SDL_Renderer* renderer = window ? createFramebufferRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    const std::unique_ptr<FrameLog> log = FrameLog::openIfAsked();
    // The game's own timer and clock: a tick missed is not made up.
    TickTimer timer(Clock::system());
    timer.start(Scene::STEPS_PER_SECOND);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
        timer.wait();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (log) log->framePresented();
    }
}

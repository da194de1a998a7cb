// The floor for scripts/bench.sh: a bare SDL program with a window of the game's size that only
// clears and presents, 40 times a second, with the cheapest presentation SDL has on a machine
// without a GPU (its software renderer, straight into the window's framebuffer). It logs every
// presented frame to SCHLITTENPOST_BENCH_LOG as the game does, and ends on SIGTERM.
//
// `bench_floor --default-renderer` prints the renderer SDL picks by default for such a window.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/renderer_choice.h"

namespace {

constexpr int WIDTH = 1000;
constexpr int HEIGHT = 650;
constexpr long long PERIOD_US = 25'000;

long long microseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int printDefaultRenderer() {
    SDL_Window* window = SDL_CreateWindow("Schlittenpost", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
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
                                          SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT, 0);
    SDL_Renderer* renderer = window ? createFramebufferRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_floor: %s\n", SDL_GetError());
        return 1;
    }
    const char* logPath = SDL_getenv("SCHLITTENPOST_BENCH_LOG");
    std::FILE* log = logPath && *logPath ? std::fopen(logPath, "a") : nullptr;

    const long long startUs = microseconds(CLOCK_MONOTONIC);
    long long lastTick = 0;
    bool flushed = false;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                if (log) std::fclose(log);
                SDL_Quit();
                return 0;
            }
        }
        // Waits for the next 25 ms tick as the game's timer does, in microseconds: a tick
        // missed is not made up.
        for (;;) {
            const long long nowUs = microseconds(CLOCK_MONOTONIC);
            const long long ticks = (nowUs - startUs) / PERIOD_US;
            if (ticks > lastTick) {
                lastTick = ticks;
                break;
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(startUs + (lastTick + 1) * PERIOD_US - nowUs));
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (log) {
            std::fprintf(log, "%lld %lld\n", microseconds(CLOCK_REALTIME),
                         microseconds(CLOCK_PROCESS_CPUTIME_ID));
            if (!flushed) std::fflush(log);  // the first frame shows at once
            flushed = true;
        }
    }
}

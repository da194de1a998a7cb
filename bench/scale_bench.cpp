// What scaling the scene's frame into a full-screen window costs without a GPU: the game's own
// SceneScaler against SDL's two software stretches, nearest (SDL_BlitScaled) and linear
// (SDL_SoftStretchLinear), each from a 1000 x 650 frame into the box of a 1920 x 1080
// framebuffer, in the pixel format of an X server's framebuffer. The scaler also into a tiny
// window.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "platform/display/scene_box.h"
#include "platform/display/scene_scaler.h"
#include "scene/scene.h"

namespace {

constexpr int FULL_SCREEN_WIDTH = 1920;
constexpr int FULL_SCREEN_HEIGHT = 1080;
constexpr int TINY_WIDTH = 120;
constexpr int TINY_HEIGHT = 80;
// The 32-bit format without alpha that X servers of depth 24 and Windows give a window.
constexpr Uint32 FRAMEBUFFER_FORMAT = SDL_PIXELFORMAT_RGB888;
constexpr std::uint32_t NOISE_SEED = 20241224;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface makeSurface(int width, int height) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FRAMEBUFFER_FORMAT),
                    &SDL_FreeSurface);
    if (!surface) throw std::runtime_error(SDL_GetError());
    return surface;
}

// A frame of noise, so that no stretch gets away with copying runs of one colour.
Surface noiseScene() {
    Surface scene = makeSurface(Scene::WIDTH, Scene::HEIGHT);
    std::uint32_t state = NOISE_SEED;
    for (int y = 0; y < scene->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(scene->pixels) +
                                                     y * scene->pitch);
        for (int x = 0; x < scene->w; ++x) {
            state = state * 1664525u + 1013904223u;  // a linear congruential generator
            row[x] = state >> 8;
        }
    }
    return scene;
}

PixelRows rowsOf(SDL_Surface* surface) {
    return {static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

SDL_Rect rectOf(const SceneBox& box) {
    return {box.x, box.y, box.w, box.h};
}

// The box of the scene in an output, as the display fits it.
SceneBox boxIn(int width, int height) {
    return SceneBox::fitting(Scene::WIDTH, Scene::HEIGHT, width, height);
}

void reportOutput(benchmark::State& state, const SceneBox& box) {
    state.counters["box_w"] = box.w;
    state.counters["box_h"] = box.h;
}

void BM_ScaleSceneScaler(benchmark::State& state, int width, int height) {
    Surface scene = noiseScene();
    Surface window = makeSurface(width, height);
    const SceneBox box = boxIn(width, height);
    SceneScaler scaler;
    for (auto _ : state) {
        scaler.scale(rowsOf(scene.get()), rowsOf(window.get()), box);
        benchmark::ClobberMemory();
    }
    reportOutput(state, box);
}
BENCHMARK_CAPTURE(BM_ScaleSceneScaler, full_screen, FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScaleSceneScaler, tiny, TINY_WIDTH, TINY_HEIGHT)
    ->Unit(benchmark::kMicrosecond);

void BM_ScaleSdlNearest(benchmark::State& state) {
    Surface scene = noiseScene();
    Surface window = makeSurface(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT);
    const SceneBox box = boxIn(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT);
    SDL_SetSurfaceBlendMode(scene.get(), SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_Rect to = rectOf(box);
        if (SDL_BlitScaled(scene.get(), nullptr, window.get(), &to) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::ClobberMemory();
    }
    reportOutput(state, box);
}
BENCHMARK(BM_ScaleSdlNearest)->Unit(benchmark::kMicrosecond);

void BM_ScaleSdlLinear(benchmark::State& state) {
    Surface scene = noiseScene();
    Surface window = makeSurface(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT);
    const SceneBox box = boxIn(FULL_SCREEN_WIDTH, FULL_SCREEN_HEIGHT);
    for (auto _ : state) {
        SDL_Rect to = rectOf(box);
        if (SDL_SoftStretchLinear(scene.get(), nullptr, window.get(), &to) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::ClobberMemory();
    }
    reportOutput(state, box);
}
BENCHMARK(BM_ScaleSdlLinear)->Unit(benchmark::kMicrosecond);

}  // namespace

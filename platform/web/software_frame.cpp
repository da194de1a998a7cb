#include "platform/software_frame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

namespace {
// A pixel of SDL's framebuffer here is red, green, blue and a fourth byte, in the canvas's order.
constexpr std::uint32_t OPAQUE_ALPHA = 0xff000000u;

// SDL's blending leaves the fourth byte below opaque here and there, and a 2D canvas keeps the
// alpha it is given even when it was made without alpha: every pixel is made opaque.
void makeOpaque(SDL_Surface* frame) {
    auto* row = static_cast<std::uint8_t*>(frame->pixels);
    for (int y = 0; y < frame->h; ++y, row += frame->pitch) {
        auto* pixels = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < frame->w; ++x) pixels[x] |= OPAQUE_ALPHA;
    }
}
}  // namespace

// SDL's own presentation copies the framebuffer to the canvas pixel by pixel in JavaScript and
// then sleeps once more for the browser. The canvas can take the framebuffer straight from the
// wasm memory instead, in one putImageData; the game's own wait hands the page back.
void presentSoftwareFrame(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    if (!frame) return;
    makeOpaque(frame);
    // The view is made again only when the memory has grown (its buffer is then a new one) or
    // the framebuffer has moved.
    EM_ASM(
        {
            const out = Module.softwareFrame || (Module.softwareFrame = {});
            if (out.buffer !== HEAPU8.buffer || out.pixels !== $0) {
                const view = new Uint8ClampedArray(HEAPU8.buffer, $0, $2 * $3);
                out.image = new ImageData(view, $2 / 4, $3);
                out.context = Module.canvas.getContext("2d", {alpha : false});
                out.buffer = HEAPU8.buffer;
                out.pixels = $0;
            }
            out.context.putImageData(out.image, 0, 0, 0, 0, $1, $3);
        },
        frame->pixels, frame->w, frame->pitch, frame->h);
}

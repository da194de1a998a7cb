#include "platform/display/software_frame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstring>

namespace {
// A pixel of the frame is red, green, blue and a fourth byte, in the canvas's order.
constexpr std::uint32_t OPAQUE_ALPHA = 0xff000000u;
constexpr std::uint64_t OPAQUE_PAIR = 0xff000000ff000000ull;

// SDL's blending leaves the fourth byte below opaque here and there, and a 2D canvas keeps the
// alpha it is given even when it was made without alpha: every pixel is made opaque, two at a
// time (more than twice as fast as one by one in wasm), the rows' padding with them.
void makeOpaque(SDL_Surface* frame) {
    auto* bytes = static_cast<std::uint8_t*>(frame->pixels);
    const std::size_t size = static_cast<std::size_t>(frame->pitch) * frame->h;
    std::size_t at = 0;
    for (; at + sizeof(OPAQUE_PAIR) <= size; at += sizeof(OPAQUE_PAIR)) {
        std::uint64_t pair;
        std::memcpy(&pair, bytes + at, sizeof pair);
        pair |= OPAQUE_PAIR;
        std::memcpy(bytes + at, &pair, sizeof pair);
    }
    if (at < size) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bytes + at, sizeof pixel);
        pixel |= OPAQUE_ALPHA;
        std::memcpy(bytes + at, &pixel, sizeof pixel);
    }
}
}  // namespace

// The frame goes to Module.canvas, the OffscreenCanvas of the page's canvas, in one putImageData
// straight from the wasm memory: the frames reach the compositor without the page's main thread.
void presentSoftwareFrame(SDL_Surface* frame, SDL_Renderer* renderer) {
    SDL_RenderFlush(renderer);
    makeOpaque(frame);
    // The view is made again only when the memory has grown (its buffer is then a new one) or
    // the frame has moved.
    EM_ASM(
        {
            const out = Module.softwareFrame || (Module.softwareFrame = {});
            if (out.buffer !== HEAPU8.buffer || out.pixels !== $0) {
                const view = new Uint8ClampedArray(HEAPU8.buffer, $0, $2 * $3);
                out.image = new ImageData(view, $2 / 4, $3);
                out.context = out.context || Module.canvas.getContext("2d", {alpha : false});
                out.buffer = HEAPU8.buffer;
                out.pixels = $0;
            }
            out.context.putImageData(out.image, 0, 0, 0, 0, $1, $3);
        },
        frame->pixels, frame->w, frame->pitch, frame->h);
}

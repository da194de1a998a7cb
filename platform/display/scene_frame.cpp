/*
 * Holds the scene in a surface of its own and shows it in a framebuffer of any size. showIn()
 * finishes pending drawing, fits a box, scales the scene into it and sees to the bars around it.
 * It remembers the framebuffer that holds the bars and paints them again only when that has
 * changed or a corner has lost their colour.
 */
#include "platform/display/scene_frame.h"

#include <string>

#include "platform/display/display_error.h"
#include "platform/display/sdl_display.h"

namespace {
constexpr int BYTES_PER_PIXEL = 4;

PixelRows rowsOf(SDL_Surface* surface) {
    return {static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

std::uint8_t channel(std::uint32_t argb, int shift) {
    return static_cast<std::uint8_t>(argb >> shift);
}
}  // namespace

// The renderer is made from surface_, so surface_ has to be initialised first. A failed surface
// leaves the renderer null, and one test covers both failures.
SceneFrame::SceneFrame(int width, int height, Uint32 format)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format)),
      renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    if (!renderer_) {
        // The reason is taken before the cleanup, whose SDL calls could replace the error text.
        // The destructor does not run when a constructor throws, hence the explicit free.
        const std::string reason = sdlFailure("cannot make the scene's frame");
        if (surface_) SDL_FreeSurface(surface_);
        throw DisplayError(reason);
    }
}

SceneFrame::~SceneFrame() {
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SceneFrame::showIn(SDL_Surface* framebuffer) {
    // SDL batches drawing commands; without the flush, the latest ones could be absent from the
    // pixels read below.
    SDL_RenderFlush(renderer_);
    const SceneBox box =
        SceneBox::fitting(surface_->w, surface_->h, framebuffer->w, framebuffer->h);
    scaleInto(framebuffer, box);
    const Painted painted{framebuffer->pixels, framebuffer->w, framebuffer->h};
    // The scene's size is fixed, so an equal framebuffer size means an equal box and the bars are
    // still in the right place.
    if (letterboxIn_ == painted && cornersHoldLetterbox(framebuffer, box)) return;
    fillLetterbox(framebuffer, box);
    letterboxIn_ = painted;
}

// The scaler mixes 32-bit pixels; a framebuffer of another depth (an X server of 16 bits) gets
// SDL's own stretch, which is blocky.
void SceneFrame::scaleInto(SDL_Surface* framebuffer, const SceneBox& box) {
    if (framebuffer->format->BytesPerPixel != BYTES_PER_PIXEL ||
        framebuffer->format->format != surface_->format->format) {
        SDL_Rect to{box.x, box.y, box.w, box.h};
        SDL_BlitScaled(surface_, nullptr, framebuffer, &to);
        return;
    }
    if (SDL_LockSurface(framebuffer) != 0) return;
    scaler_.scale(rowsOf(surface_), rowsOf(framebuffer), box);
    SDL_UnlockSurface(framebuffer);
}

// A framebuffer made anew where the old one was, with no size-changed event for it (SDL's dummy
// driver under Windows leaving full screen), has lost the bars: its corners outside the box show.
bool SceneFrame::cornersHoldLetterbox(SDL_Surface* framebuffer, const SceneBox& box) {
    // Other depths are not inspected, so their bars are painted every frame.
    if (framebuffer->format->BytesPerPixel != BYTES_PER_PIXEL) return false;
    const Uint32 colour = letterboxIn(framebuffer);
    const int corners[][2] = {{0, 0},
                              {framebuffer->w - 1, 0},
                              {0, framebuffer->h - 1},
                              {framebuffer->w - 1, framebuffer->h - 1}};
    for (const auto& [x, y] : corners) {
        const bool inBox = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        // A corner inside the box shows the scene and proves nothing; when the box fills the
        // framebuffer, all four are skipped and the result is true.
        if (inBox) continue;
        Uint32 pixel;
        // The pitch counts bytes and may exceed the width times 4, so the offset is worked out in
        // bytes.
        SDL_memcpy(&pixel,
                   static_cast<const Uint8*>(framebuffer->pixels) + y * framebuffer->pitch +
                       x * BYTES_PER_PIXEL,
                   sizeof pixel);
        if (pixel != colour) return false;
    }
    return true;
}

Uint32 SceneFrame::letterboxIn(SDL_Surface* framebuffer) {
    return SDL_MapRGB(framebuffer->format, channel(LETTERBOX_COLOR, 16),
                      channel(LETTERBOX_COLOR, 8), channel(LETTERBOX_COLOR, 0));
}

void SceneFrame::fillLetterbox(SDL_Surface* framebuffer, const SceneBox& box) {
    const int w = framebuffer->w;
    const int h = framebuffer->h;
    // The bars do not overlap: the upper and lower ones span the full width, the side ones just
    // the box's height. A 640x480 scene in 1920x1080 gets a 1440x1080 box at x 240, leaving two
    // side bars 240 wide and two of height 0, which are skipped.
    const SDL_Rect bars[] = {
        {0, 0, w, box.y},                                  // above
        {0, box.y + box.h, w, h - box.y - box.h},          // below
        {0, box.y, box.x, box.h},                          // left
        {box.x + box.w, box.y, w - box.x - box.w, box.h},  // right
    };
    const Uint32 colour = letterboxIn(framebuffer);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(framebuffer, &bar, colour);
    }
}

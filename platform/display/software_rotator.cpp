/*
 * Works backwards from the output: for each pixel in the turned picture's bounding box it finds
 * the matching point in the picture and mixes the four texels around it. The picture is first
 * copied into padded_, the samples go into a surface from reserve, and one SDL blit then applies
 * the tint and blends. Both buffers outlive the call and may hold an earlier picture, so draw
 * overwrites every part of them that it goes on to read.
 */
#include "platform/display/software_rotator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

SoftwareRotator::~SoftwareRotator() {
    for (SDL_Surface* scratch : scratch_) {
        if (scratch) SDL_FreeSurface(scratch);
    }
}

void SoftwareRotator::draw(SDL_Surface* output, const Picture& picture, const DrawRect& target,
                           double angle, float centreX, float centreY, DrawTint tint) {
    const int width = picture.width();
    const int height = picture.height();
    // Only the target's corner is read, not its size, so the picture is never scaled. The casts
    // truncate towards zero: 10.7 becomes 10 and -0.5 becomes 0.
    const double pivotX = static_cast<int>(target.x) + static_cast<double>(centreX);
    const double pivotY = static_cast<int>(target.y) + static_cast<double>(centreY);
    double cosine = 1, sine = 0;
    turnOf(angle, cosine, sine);

    // The turned picture's bounding box, cut to what the output shows.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const double cornerX : {0.0, static_cast<double>(width)}) {
        for (const double cornerY : {0.0, static_cast<double>(height)}) {
            const double dx = cornerX - centreX, dy = cornerY - centreY;
            const double x = pivotX + cosine * dx - sine * dy;
            const double y = pivotY + sine * dx + cosine * dy;
            minX = first ? x : std::min(minX, x);
            maxX = first ? x : std::max(maxX, x);
            minY = first ? y : std::min(minY, y);
            maxY = first ? y : std::max(maxY, y);
            first = false;
        }
    }
    const SDL_Rect& clip = output->clip_rect;
    const int left = std::max(static_cast<int>(std::floor(minX)), clip.x);
    const int top = std::max(static_cast<int>(std::floor(minY)), clip.y);
    const int right = std::min(static_cast<int>(std::ceil(maxX)), clip.x + clip.w);
    const int bottom = std::min(static_cast<int>(std::ceil(maxY)), clip.y + clip.h);
    if (left >= right || top >= bottom) return;
    SDL_Surface* scratch = reserve(modulationOf(tint), right - left, bottom - top);
    if (!scratch) return;

    // The picture with a transparent border one texel wide: the four texels around any sample
    // that touches the picture are then read without checking each.
    const int paddedWidth = width + 2;
    padded_.assign(static_cast<std::size_t>(paddedWidth) * (height + 2), 0);
    const std::uint32_t* texels = picture.pixels().data();
    for (int y = 0; y < height; ++y) {
        std::copy_n(texels + static_cast<std::size_t>(y) * width, width,
                    padded_.data() + static_cast<std::size_t>(y + 1) * paddedWidth + 1);
    }

    // Each output pixel's centre, turned back into the picture, where texel centres lie on
    // whole numbers; 16.16 fixed point along a row.
    const std::int64_t stepU = std::llrint(cosine * FIXED_ONE);
    const std::int64_t stepV = std::llrint(-sine * FIXED_ONE);
    for (int row = 0; row < bottom - top; ++row) {
        // Each row starts afresh from doubles, so the rounding in stepU and stepV adds up only
        // along one row, not down the whole picture.
        const double dx = left + 0.5 - pivotX, dy = top + row + 0.5 - pivotY;
        std::int64_t u = std::llrint((cosine * dx + sine * dy + centreX - 0.5) * FIXED_ONE);
        std::int64_t v = std::llrint((-sine * dx + cosine * dy + centreY - 0.5) * FIXED_ONE);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(scratch->pixels) +
                                                     row * scratch->pitch);
        for (int column = 0; column < right - left; ++column, u += stepU, v += stepV) {
            const std::int64_t x = (u >> 16) + 1, y = (v >> 16) + 1;  // in the padded picture
            // Made unsigned, a negative x becomes huge, so one comparison rejects both sides. For
            // a width of 8, x may be 0 to 8 in a padded row of 10; the right-hand neighbour is
            // then at most column 9, the border.
            if (static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(width) ||
                static_cast<std::uint64_t>(y) > static_cast<std::uint64_t>(height)) {
                out[column] = 0;
                continue;
            }
            const std::uint32_t* at = padded_.data() + y * paddedWidth + x;
            out[column] = sample(at, paddedWidth, (u >> 8) & 0xff, (v >> 8) & 0xff);
        }
    }

    SDL_SetSurfaceColorMod(scratch, tint.red, tint.green, tint.blue);
    SDL_SetSurfaceAlphaMod(scratch, tint.alpha);
    // The scratch may be larger than this picture needs, so only the part just written is blitted.
    SDL_Rect from{0, 0, right - left, bottom - top};
    SDL_Rect to{left, top, right - left, bottom - top};
    SDL_BlitSurface(scratch, &from, output, &to);
}

void SoftwareRotator::turnOf(double degrees, double& cosine, double& sine) {
    // fmod keeps the sign, so -90 is lifted to 270, while 450 becomes 90.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0) turn += 360.0;
    if (turn == 0 || turn == 90 || turn == 180 || turn == 270) {
        const int quarter = static_cast<int>(turn) / 90;
        cosine = quarter == 0 ? 1 : quarter == 2 ? -1 : 0;
        sine = quarter == 1 ? 1 : quarter == 3 ? -1 : 0;
        return;
    }
    cosine = std::cos(turn * std::numbers::pi / 180.0);
    sine = std::sin(turn * std::numbers::pi / 180.0);
}

std::uint64_t SoftwareRotator::spread(std::uint32_t argb) {
    // Blue and red stay in the low half; green and alpha move to the high half. 0x80402010 becomes
    // 0x0080002000400010.
    return (argb & 0x00ff00ffULL) | (static_cast<std::uint64_t>(argb & 0xff00ff00u) << 24);
}

std::uint64_t SoftwareRotator::mix(std::uint64_t a, std::uint64_t b, std::uint64_t weight) {
    // The weights add up to 256, so a lane reaches at most 255 * 256 = 65280, which fits its 16
    // bits. The shift pushes each lane's fraction into the lane below, and LANES masks it off.
    // Mixing 255 with 0 at weight 64 gives 48960 >> 8 = 191.
    return ((a * (256 - weight) + b * weight) >> 8) & LANES;
}

std::uint32_t SoftwareRotator::sample(const std::uint32_t* at, int rowLength, std::uint64_t fu,
                                      std::uint64_t fv) {
    const std::uint32_t p00 = at[0], p10 = at[1], p01 = at[rowLength], p11 = at[rowLength + 1];
    if ((p00 | p10 | p01 | p11) == 0) return 0;
    if (fu == 0 && fv == 0) return p00;
    const std::uint64_t upper = mix(spread(p00), spread(p10), fu);
    const std::uint64_t lower = mix(spread(p01), spread(p11), fu);
    const std::uint64_t mixed = mix(upper, lower, fv);
    return static_cast<std::uint32_t>((mixed & 0x00ff00ffULL) | ((mixed >> 24) & 0xff00ff00u));
}

SDL_Surface* SoftwareRotator::reserve(int modulation, int width, int height) {
    SDL_Surface*& scratch = scratch_[modulation];
    if (scratch && scratch->w >= width && scratch->h >= height) return scratch;
    // Neither side ever shrinks: a 100 x 20 surface asked for 30 x 50 becomes 100 x 50, so
    // pictures of differing shapes soon stop causing new surfaces. If creation fails the slot
    // stays null, and the next call tries again.
    const int newWidth = std::max(width, scratch ? scratch->w : 0);
    const int newHeight = std::max(height, scratch ? scratch->h : 0);
    if (scratch) SDL_FreeSurface(scratch);
    scratch = SDL_CreateRGBSurfaceWithFormat(0, newWidth, newHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch) SDL_SetSurfaceBlendMode(scratch, SDL_BLENDMODE_BLEND);
    return scratch;
}

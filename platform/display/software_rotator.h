#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/modulation.h"
#include "platform/pictures/picture.h"

// Draws turned pictures for software renderers. SDL's own software rotation filters slowly and
// makes and frees surfaces for every picture it turns; here the picture is turned with a bilinear
// filter into one scratch surface, kept for the next picture, which SDL then blends exactly as
// it blends any texture (colour, opacity, alpha).
class SoftwareRotator {
   public:
    SoftwareRotator() = default;
    ~SoftwareRotator();
    SoftwareRotator(const SoftwareRotator&) = delete;
    SoftwareRotator& operator=(const SoftwareRotator&) = delete;

    // The picture's top-left corner goes to the target's (x, y), made whole as SDL makes it, and
    // the picture turns clockwise by angle degrees about (centreX, centreY) from there.
    void draw(SDL_Surface* output, const Picture& picture, const DrawRect& target, double angle,
              float centreX, float centreY, DrawTint tint);

   private:
    static constexpr double FIXED_ONE = 65536.0;
    static constexpr std::uint64_t LANES = 0x00ff00ff00ff00ffULL;

    // Exact for quarter turns, so that these move pixels without filtering them.
    static void turnOf(double degrees, double& cosine, double& sine);

    // A pixel's four channels, each in a 16-bit lane, so one multiplication weighs them all.
    static std::uint64_t spread(std::uint32_t argb);

    // weight from 0 to 256; no lane can carry into the next.
    static std::uint64_t mix(std::uint64_t a, std::uint64_t b, std::uint64_t weight);

    // The texel at and the three right of and below it, weighed by the sample's fractions.
    static std::uint32_t sample(const std::uint32_t* at, int rowLength, std::uint64_t fu,
                                std::uint64_t fv);

    // The scratch surface for one kind of modulation, at least this big.
    SDL_Surface* reserve(int modulation, int width, int height);

    SDL_Surface* scratch_[MODULATION_KINDS] = {};
    std::vector<std::uint32_t> padded_;
};

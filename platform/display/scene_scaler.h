#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/scene_box.h"

// Pixels of 32 bits in rows: the first row's bytes, the size, and the bytes from one row to the
// next.
struct PixelRows {
    std::uint8_t* bytes;
    int width, height, pitch;
};

// Scales the scene's frame into its box in a window's framebuffer, smoothly: bilinear, each
// output pixel mixed from the four source pixels around its centre, in quarters of a pixel across
// and eighths down (across costs more: each column's pixels are gathered). Separable: every source
// row the box needs is scaled across once into a row of the box's width, and two such rows are
// mixed for each output row. The four bytes of a pixel are mixed alike, whatever channels they
// hold. The tables of where each output column and row samples are kept while the sizes stay the
// same, and nothing is allocated then.
class SceneScaler {
   public:
    // The whole of source into box of target; target's pixels outside the box stay as they are.
    void scale(const PixelRows& source, const PixelRows& target, const SceneBox& box);

   private:
    static constexpr int BYTES_PER_PIXEL = 4;
    // Halving steps: two for quarters across, three for eighths down.
    static constexpr int ACROSS_STEPS = 2;
    static constexpr int DOWN_STEPS = 3;
    static constexpr std::uint8_t ALL_BITS = 0xff;
    // The two horizontally scaled rows an output row mixes.
    static constexpr int SCALED_ROWS = 2;

    // Where output positions 0 to outputs - 1 sample a line of inputs: the input at or before the
    // sample's centre, the one after it (the last input at the edge) and how many steps (of
    // 2^stepBits to a pixel) of the way to the one after the centre lies.
    struct Samples {
        std::vector<int> before, after;
        std::vector<std::uint8_t> steps;
        int inputs = 0;
    };
    static void sample(Samples& samples, int inputs, int outputs, int stepBits);

    void prepare(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight);
    // A buffer holding source row y scaled across; the one holding row keep is left alone.
    const std::uint8_t* scaledRow(const PixelRows& source, int y, int keep);
    void scaleAcross(const std::uint8_t* sourceRow, std::uint8_t* out);

    Samples columns_, rows_;
    // For each halving step across a row, each byte's mask: all bits where the step goes to the
    // column's after-pixel, none where to its before-pixel.
    std::vector<std::uint8_t> stepMasks_[ACROSS_STEPS];
    // Where each column's before-pixel lies in a source row, in bytes.
    std::vector<std::size_t> pairOffsets_;
    // The columns before the first whose before-pixel is the row's last: theirs are neighbours.
    int pairedColumns_ = 0;
    // Each column's before- and after-pixel of the row being scaled.
    std::vector<std::uint32_t> beforePixels_, afterPixels_;
    std::vector<std::uint8_t> scaled_[SCALED_ROWS];
    std::vector<std::uint8_t> mixedRow_;     // an output row, before it is copied out
    int scaledSourceRow_[SCALED_ROWS] = {};  // of this frame; -1 for none yet
};

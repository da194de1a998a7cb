#include "platform/display/scene_scaler.h"

#include <algorithm>
#include <cstring>

// The loops over bytes are plain loops that the compiler turns into vector instructions.
namespace {
// A weight across is a fraction in 1/WEIGHT_ONE: a byte's two parts then add up within 16 bits.
constexpr unsigned WEIGHT_BITS = 8;
constexpr unsigned WEIGHT_ONE = 1u << WEIGHT_BITS;
constexpr unsigned WEIGHT_HALF = WEIGHT_ONE / 2;
// Rows are mixed in eighths, by halving steps: an average of two bytes is one vector instruction
// for sixteen of them, a third of what a multiplied mix costs.
constexpr unsigned ROW_STEPS = 3;
constexpr unsigned ROW_EIGHTHS = 1u << ROW_STEPS;

// One byte mixed from two by the second's weight, rounded to the nearest.
inline std::uint8_t mix(unsigned first, unsigned second, unsigned weight) {
    return static_cast<std::uint8_t>(
        (first * (WEIGHT_ONE - weight) + second * weight + WEIGHT_HALF) >> WEIGHT_BITS);
}

inline std::uint8_t average(unsigned first, unsigned second) {
    return static_cast<std::uint8_t>((first + second + 1) >> 1);
}

// Each column's two neighbouring pixels in one load.
void gatherPairs(const std::uint8_t* __restrict row, const std::size_t* __restrict offsets,
                 std::uint64_t* __restrict pairs, int count) {
    for (int i = 0; i < count; ++i) std::memcpy(&pairs[i], row + offsets[i], sizeof pairs[i]);
}

void mixPairs(const std::uint8_t* __restrict pairs, const std::uint8_t* __restrict weights,
              std::uint8_t* __restrict out, int pixels) {
    constexpr int BYTES = 4;
    for (int i = 0; i < pixels; ++i) {
        for (int c = 0; c < BYTES; ++c) {
            out[BYTES * i + c] = mix(pairs[2 * BYTES * i + c], pairs[2 * BYTES * i + BYTES + c],
                                     weights[BYTES * i + c]);
        }
    }
}

// upper + (lower - upper) * eighths / 8, built from the bits of eighths, the lowest first: each
// step halves the way to the row its bit names.
void mixRows(const std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower,
             unsigned weight, std::uint8_t* __restrict out, int bytes) {
    const unsigned eighths = (weight * ROW_EIGHTHS + WEIGHT_HALF) >> WEIGHT_BITS;
    if (eighths == 0 || eighths == ROW_EIGHTHS) {
        std::memcpy(out, eighths == 0 ? upper : lower, static_cast<std::size_t>(bytes));
        return;
    }
    const std::uint8_t* __restrict first = eighths & 1 ? lower : upper;
    const std::uint8_t* __restrict second = eighths & 2 ? lower : upper;
    const std::uint8_t* __restrict third = eighths & 4 ? lower : upper;
    for (int i = 0; i < bytes; ++i) {
        out[i] = average(average(average(upper[i], first[i]), second[i]), third[i]);
    }
}
}  // namespace

void SceneScaler::scale(const PixelRows& source, const PixelRows& target, const SceneBox& box) {
    if (source.width <= 0 || source.height <= 0 || box.w <= 0 || box.h <= 0) return;
    if (box.x < 0 || box.y < 0 || box.x + box.w > target.width || box.y + box.h > target.height) {
        return;
    }
    prepare(source.width, source.height, box.w, box.h);
    std::fill(std::begin(scaledSourceRow_), std::end(scaledSourceRow_), -1);
    const int rowBytes = box.w * BYTES_PER_PIXEL;
    for (int y = 0; y < box.h; ++y) {
        const int top = rows_.before[y];
        const int bottom = rows_.after[y];
        const std::uint8_t* upper = scaledRow(source, top, bottom);
        const std::uint8_t* lower = scaledRow(source, bottom, top);
        std::uint8_t* out = target.bytes + static_cast<std::ptrdiff_t>(box.y + y) * target.pitch +
                            static_cast<std::ptrdiff_t>(box.x) * BYTES_PER_PIXEL;
        mixRows(upper, lower, rows_.weight[y], out, rowBytes);
    }
}

void SceneScaler::sample(Samples& samples, int inputs, int outputs) {
    samples.inputs = inputs;
    samples.before.resize(outputs);
    samples.after.resize(outputs);
    samples.weight.resize(outputs);
    const std::int64_t last = static_cast<std::int64_t>(inputs - 1) * WEIGHT_ONE;
    for (int i = 0; i < outputs; ++i) {
        // The output pixel's centre among the inputs' centres, in 1/WEIGHT_ONE of an input:
        // (i + 1/2) * inputs / outputs - 1/2, held to the first and last input at the edges.
        const std::int64_t centre =
            (2 * static_cast<std::int64_t>(i) + 1) * inputs * WEIGHT_ONE / (2 * outputs) -
            WEIGHT_HALF;
        const std::int64_t held = std::clamp<std::int64_t>(centre, 0, last);
        const int before = static_cast<int>(held >> WEIGHT_BITS);
        samples.before[i] = before;
        samples.after[i] = std::min(before + 1, inputs - 1);
        samples.weight[i] = static_cast<std::uint8_t>(held & (WEIGHT_ONE - 1));
    }
}

void SceneScaler::prepare(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight) {
    if (columns_.inputs != sourceWidth || static_cast<int>(columns_.before.size()) != boxWidth) {
        sample(columns_, sourceWidth, boxWidth);
        byteWeights_.resize(static_cast<std::size_t>(boxWidth) * BYTES_PER_PIXEL);
        pairOffsets_.resize(boxWidth);
        for (int x = 0; x < boxWidth; ++x) {
            std::fill_n(byteWeights_.begin() + x * BYTES_PER_PIXEL, BYTES_PER_PIXEL,
                        columns_.weight[x]);
            pairOffsets_[x] = static_cast<std::size_t>(columns_.before[x]) * BYTES_PER_PIXEL;
        }
        pairedColumns_ = static_cast<int>(
            std::find(columns_.before.begin(), columns_.before.end(), sourceWidth - 1) -
            columns_.before.begin());
        pairs_.resize(boxWidth);
        for (auto& row : scaled_) row.resize(byteWeights_.size());
    }
    if (rows_.inputs != sourceHeight || static_cast<int>(rows_.before.size()) != boxHeight) {
        sample(rows_, sourceHeight, boxHeight);
    }
}

const std::uint8_t* SceneScaler::scaledRow(const PixelRows& source, int y, int keep) {
    for (int i = 0; i < SCALED_ROWS; ++i) {
        if (scaledSourceRow_[i] == y) return scaled_[i].data();
    }
    const int slot = scaledSourceRow_[0] == keep ? 1 : 0;
    scaleAcross(source.bytes + static_cast<std::ptrdiff_t>(y) * source.pitch, scaled_[slot].data());
    scaledSourceRow_[slot] = y;
    return scaled_[slot].data();
}

// The pixels each column mixes are gathered first, so that the mixing runs over plain bytes. The
// columns at the right edge, whose before-pixel is the row's last, mix that pixel with itself.
void SceneScaler::scaleAcross(const std::uint8_t* sourceRow, std::uint8_t* out) {
    const int width = static_cast<int>(columns_.before.size());
    gatherPairs(sourceRow, pairOffsets_.data(), pairs_.data(), pairedColumns_);
    for (int x = pairedColumns_; x < width; ++x) {
        std::uint32_t last;
        std::memcpy(&last, sourceRow + pairOffsets_[x], sizeof last);
        pairs_[x] = (static_cast<std::uint64_t>(last) << 32) | last;
    }
    mixPairs(reinterpret_cast<const std::uint8_t*>(pairs_.data()), byteWeights_.data(), out, width);
}

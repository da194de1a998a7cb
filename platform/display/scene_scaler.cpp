#include "platform/display/scene_scaler.h"

#include <algorithm>
#include <cstring>

// The loops over bytes are plain loops that the compiler turns into vector instructions.
namespace {
// Where an output pixel samples is worked out in 1/POSITION_ONE of an input pixel, then rounded
// to the steps of the mixing: halving steps, each an average of two bytes, one vector instruction
// for sixteen of them (a multiplied mix costs three times as much).
constexpr unsigned POSITION_BITS = 8;
constexpr std::int64_t POSITION_ONE = 1 << POSITION_BITS;
constexpr std::int64_t POSITION_HALF = POSITION_ONE / 2;

inline std::uint8_t average(unsigned first, unsigned second) {
    return static_cast<std::uint8_t>((first + second + 1) >> 1);
}

// Each column's two neighbouring pixels in one load.
void gatherPairs(const std::uint8_t* __restrict row, const std::size_t* __restrict offsets,
                 std::uint32_t* __restrict before, std::uint32_t* __restrict after, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint64_t pair;
        std::memcpy(&pair, row + offsets[i], sizeof pair);
        before[i] = static_cast<std::uint32_t>(pair);
        after[i] = static_cast<std::uint32_t>(pair >> 32);
    }
}

// before + (after - before) * quarters / 4, built from the bits of each byte's quarters, the lower
// first: each step halves the way to the pixel its bit names (its mask picks after or before).
void mixColumns(const std::uint8_t* __restrict before, const std::uint8_t* __restrict after,
                const std::uint8_t* __restrict firstBit, const std::uint8_t* __restrict secondBit,
                std::uint8_t* __restrict out, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        const unsigned b = before[i];
        const unsigned differ = b ^ after[i];
        const unsigned first = b ^ (differ & firstBit[i]);
        const unsigned second = b ^ (differ & secondBit[i]);
        out[i] = average(average(b, first), second);
    }
}

// The same down a column in eighths, for a whole row of one weight: the rows each step goes to
// are picked once. The row is mixed in a buffer of its own and copied into the framebuffer whole:
// memcpy writes a framebuffer that the window system reads back faster than the mixing's stores.
void mixRows(const std::uint8_t* __restrict upper, const std::uint8_t* __restrict lower,
             unsigned eighths, std::uint8_t* __restrict mixed, std::uint8_t* __restrict out,
             int bytes) {
    if (eighths == 0) {
        std::memcpy(out, upper, static_cast<std::size_t>(bytes));
        return;
    }
    const std::uint8_t* __restrict first = eighths & 1 ? lower : upper;
    const std::uint8_t* __restrict second = eighths & 2 ? lower : upper;
    const std::uint8_t* __restrict third = eighths & 4 ? lower : upper;
    for (int i = 0; i < bytes; ++i) {
        mixed[i] = average(average(average(upper[i], first[i]), second[i]), third[i]);
    }
    std::memcpy(out, mixed, static_cast<std::size_t>(bytes));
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
        mixRows(upper, lower, rows_.steps[y], mixedRow_.data(), out, rowBytes);
    }
}

void SceneScaler::sample(Samples& samples, int inputs, int outputs, int stepBits) {
    samples.inputs = inputs;
    samples.before.resize(outputs);
    samples.after.resize(outputs);
    samples.steps.resize(outputs);
    const std::int64_t step = POSITION_ONE >> stepBits;
    const std::int64_t last = static_cast<std::int64_t>(inputs - 1) * POSITION_ONE;
    for (int i = 0; i < outputs; ++i) {
        // The output pixel's centre among the inputs' centres, (i + 1/2) * inputs / outputs - 1/2,
        // held to the first and last input at the edges and rounded to the nearest step.
        const std::int64_t centre =
            (2 * static_cast<std::int64_t>(i) + 1) * inputs * POSITION_ONE / (2 * outputs) -
            POSITION_HALF;
        const std::int64_t held = std::clamp<std::int64_t>(centre, 0, last);
        const std::int64_t inSteps = (held + step / 2) / step;
        const int before = static_cast<int>(inSteps >> stepBits);
        samples.before[i] = before;
        samples.after[i] = std::min(before + 1, inputs - 1);
        samples.steps[i] = static_cast<std::uint8_t>(inSteps & ((1 << stepBits) - 1));
    }
}

void SceneScaler::prepare(int sourceWidth, int sourceHeight, int boxWidth, int boxHeight) {
    if (columns_.inputs != sourceWidth || static_cast<int>(columns_.before.size()) != boxWidth) {
        sample(columns_, sourceWidth, boxWidth, ACROSS_STEPS);
        const std::size_t rowBytes = static_cast<std::size_t>(boxWidth) * BYTES_PER_PIXEL;
        for (int step = 0; step < ACROSS_STEPS; ++step) {
            std::vector<std::uint8_t>& mask = stepMasks_[step];
            mask.resize(rowBytes);
            for (int x = 0; x < boxWidth; ++x) {
                const bool towardsAfter = (columns_.steps[x] >> step) & 1;
                std::fill_n(mask.begin() + x * BYTES_PER_PIXEL, BYTES_PER_PIXEL,
                            towardsAfter ? ALL_BITS : 0);
            }
        }
        pairOffsets_.resize(boxWidth);
        for (int x = 0; x < boxWidth; ++x) {
            pairOffsets_[x] = static_cast<std::size_t>(columns_.before[x]) * BYTES_PER_PIXEL;
        }
        pairedColumns_ = static_cast<int>(
            std::find(columns_.before.begin(), columns_.before.end(), sourceWidth - 1) -
            columns_.before.begin());
        beforePixels_.resize(boxWidth);
        afterPixels_.resize(boxWidth);
        for (auto& row : scaled_) row.resize(rowBytes);
        mixedRow_.resize(rowBytes);
    }
    if (rows_.inputs != sourceHeight || static_cast<int>(rows_.before.size()) != boxHeight) {
        sample(rows_, sourceHeight, boxHeight, DOWN_STEPS);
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
    gatherPairs(sourceRow, pairOffsets_.data(), beforePixels_.data(), afterPixels_.data(),
                pairedColumns_);
    for (int x = pairedColumns_; x < width; ++x) {
        std::memcpy(&beforePixels_[x], sourceRow + pairOffsets_[x], sizeof beforePixels_[x]);
        afterPixels_[x] = beforePixels_[x];
    }
    mixColumns(reinterpret_cast<const std::uint8_t*>(beforePixels_.data()),
               reinterpret_cast<const std::uint8_t*>(afterPixels_.data()), stepMasks_[0].data(),
               stepMasks_[1].data(), out, width * BYTES_PER_PIXEL);
}

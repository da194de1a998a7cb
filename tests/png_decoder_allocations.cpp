// The decoder's allocations, seen by the benchmarks' allocation counter, which takes the place of
// malloc for the whole process: these tests run in a program of their own, without sanitizers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/pictures/png_decoder.h"
#include "tests/allocation_counter.h"
#include "tests/noise_png.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The file is about 25 MB, and the picture would need 1.5 GiB.
constexpr std::uint32_t HUGE_SIDE = 20000;
// Far more than reading a header takes, far less than the file or the picture.
constexpr std::size_t LARGE_ALLOCATION = std::size_t{1} << 20;
constexpr std::uint32_t ACCEPTED_SIDE = 2048;
constexpr std::size_t BYTES_PER_PIXEL = 4;

class PngDecoderAllocations : public testing::Test {
   protected:
    struct Decoding {
        bool accepted;
        std::size_t largestAllocation;
    };

    static Decoding decodeCounting(const fs::path& path) {
        const std::string name = path.string();
        resetLargestAllocation();
        bool accepted = true;
        try {
            PngDecoder::decodeFile(name);
        } catch (const PngError&) {
            accepted = false;
        }
        return {accepted, largestAllocation()};
    }

    ScratchFolder scratch_{"png_decoder_allocations"};
};

TEST_F(PngDecoderAllocations, AHugePictureIsRefusedWithoutLargeAllocations) {
    const fs::path path = scratch_.path() / "huge.png";
    writeNoisePng(path, HUGE_SIDE, HUGE_SIDE);
    const Decoding decoding = decodeCounting(path);
    EXPECT_FALSE(decoding.accepted);
    EXPECT_LT(decoding.largestAllocation, LARGE_ALLOCATION);
}

// The counter does see the decoder: an accepted picture needs all its pixels in one piece.
TEST_F(PngDecoderAllocations, AnAcceptedPictureAllocatesItsPixelsInOnePiece) {
    const fs::path path = scratch_.path() / "accepted.png";
    writeNoisePng(path, ACCEPTED_SIDE, ACCEPTED_SIDE);
    const Decoding decoding = decodeCounting(path);
    EXPECT_TRUE(decoding.accepted);
    EXPECT_GE(decoding.largestAllocation,
              std::size_t{ACCEPTED_SIDE} * ACCEPTED_SIDE * BYTES_PER_PIXEL);
}

}  // namespace

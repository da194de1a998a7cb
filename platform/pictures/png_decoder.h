#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Decodes PNG files of every colour type and bit depth into 32-bit ARGB pixels (0xAARRGGBB).
// A picture without an alpha channel or transparency chunk is masked: its pure black pixels
// become transparent and take the average colour of their non-black neighbours, so smooth
// filtering draws no dark fringes; every other pixel is opaque.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, width * height entries
};

// Why a picture could not be decoded, in words a player can act on.
class PngError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

class PngDecoder {
   public:
    // Larger pictures are refused from their header, before anything is allocated.
    static constexpr int MAX_SIDE = 4096;
    // 8 Mi pixels (4096 x 2048, say): far beyond any picture the game draws, yet it bounds the
    // allocation, since each side may reach MAX_SIDE but both at once would need 64 MiB.
    static constexpr std::uint64_t MAX_DECODED_BYTES = std::uint64_t{32} * 1024 * 1024;
    // Counted over every byte read from a file, skipped chunks included: a valid file within the
    // pixel budget is far smaller, and this stops endless sources like pipes.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{64} * 1024 * 1024;

    // Reads only as far as the picture goes: a file whose header is refused costs no more than
    // its header.
    static DecodedImage decodeFile(const std::string& path);
    static DecodedImage decodeBuffer(const std::uint8_t* data, std::size_t size);
};

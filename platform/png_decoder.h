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

    static DecodedImage decodeFile(const std::string& path);
    static DecodedImage decodeBuffer(const std::uint8_t* data, std::size_t size);
};

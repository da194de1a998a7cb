#pragma once

// The tests' PNG writer: files laid out byte by byte as the format has them, so a test can state
// exact pixels, damage a file on purpose, or stream one far larger than a picture in memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::array<std::uint8_t, 8> PNG_SIGNATURE = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1A, '\n'};

void putBigEndian32(Bytes& out, std::uint32_t value);

// The CRC a chunk ends with, over its type and data.
std::uint32_t chunkCrc(const std::uint8_t* typeAndData, std::size_t size);

// One chunk as it stands in the file: length, type, data and CRC.
void appendChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t size);

// The IHDR chunk's data: no interlace, the standard compression and filter methods.
Bytes ihdrData(std::uint32_t width, std::uint32_t height, int bitDepth, std::uint8_t colorType);

// A zlib stream of stored (uncompressed) deflate blocks: easy to write, and easy to damage.
Bytes zlibStored(const Bytes& raw);

// Writes a PNG file chunk by chunk as they come, the signature first.
class PngFileWriter {
   public:
    explicit PngFileWriter(const std::filesystem::path& path);

    void write(std::string_view type, const std::uint8_t* data, std::size_t size);

   private:
    std::ofstream out_;
};

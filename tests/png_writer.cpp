/*
 * Builds PNG data in layers: big-endian integers, chunks framed with length and CRC, and a file
 * that takes one chunk per call. The caller chooses the chunks and their order, IEND included, and
 * nothing here checks that they form a valid picture.
 */
#include "tests/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
constexpr std::size_t STORED_BLOCK_MAX = 65535;
constexpr std::uint8_t ZLIB_CMF = 0x78;  // deflate, 32 KiB window
constexpr std::uint8_t ZLIB_FLG = 0x01;  // makes the header a multiple of 31
constexpr std::uint8_t LAST_BLOCK = 1;
}  // namespace

void putBigEndian32(Bytes& out, std::uint32_t value) {
    // Highest byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::uint32_t chunkCrc(const std::uint8_t* typeAndData, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0, typeAndData, static_cast<uInt>(size)));
}

void appendChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t size) {
    putBigEndian32(out, static_cast<std::uint32_t>(size));
    // The CRC covers type and data but not the length, so its start is remembered here. An index
    // is kept, as the inserts may move the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    putBigEndian32(out, chunkCrc(out.data() + typeAt, type.size() + size));
}

Bytes ihdrData(std::uint32_t width, std::uint32_t height, int bitDepth, std::uint8_t colorType) {
    Bytes data;
    putBigEndian32(data, width);
    putBigEndian32(data, height);
    data.insert(data.end(), {static_cast<std::uint8_t>(bitDepth), colorType, 0, 0, 0});
    return data;
}

Bytes zlibStored(const Bytes& raw) {
    Bytes out = {ZLIB_CMF, ZLIB_FLG};
    std::size_t at = 0;
    // Runs at least once, so empty input still gets the one final block of length 0 that a deflate
    // stream needs.
    do {
        // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465, and
        // only the second is marked last.
        const std::size_t length = std::min(STORED_BLOCK_MAX, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? LAST_BLOCK : 0);
        // The length goes low byte first, followed by its complement, unlike the big-endian
        // integers elsewhere: 4465 (0x1171) gives 71 11 8E EE.
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // The checksum is over the raw bytes, without the block headers, and is big-endian again.
    putBigEndian32(
        out, static_cast<std::uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size()))));
    return out;
}

PngFileWriter::PngFileWriter(const std::filesystem::path& path) : out_(path, std::ios::binary) {
    if (!out_) throw std::runtime_error("cannot write " + path.string());
    out_.write(reinterpret_cast<const char*>(PNG_SIGNATURE.data()), PNG_SIGNATURE.size());
}

void PngFileWriter::write(std::string_view type, const std::uint8_t* data, std::size_t size) {
    Bytes chunk;
    appendChunk(chunk, type, data, size);
    out_.write(reinterpret_cast<const char*>(chunk.data()),
               static_cast<std::streamsize>(chunk.size()));
    // A stream reports failure through its state rather than by throwing, so it is checked after
    // each chunk.
    if (!out_) throw std::runtime_error("cannot write a PNG chunk");
}

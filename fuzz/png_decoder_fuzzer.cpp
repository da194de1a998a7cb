// libFuzzer target for the PNG decoder: every input is decoded from memory and, through a
// memory-backed file, from a path, and both ways must agree. Crashes, sanitizer reports, any
// exception other than PngError and any broken promise of the decoder below are findings.
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures/png_decoder.h"
#include "tests/decode_outcome.h"

// libFuzzer's own mutations, for the custom mutator below.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::uint64_t BYTES_PER_PIXEL = 4;

constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::size_t IHDR_TYPE_OFFSET = 12;
constexpr std::size_t IHDR_WIDTH_OFFSET = 16;
constexpr std::size_t IHDR_HEIGHT_OFFSET = 20;
constexpr std::size_t IHDR_BIT_DEPTH_OFFSET = 24;
constexpr std::size_t IHDR_COLOUR_TYPE_OFFSET = 25;
constexpr std::size_t IHDR_INTERLACE_OFFSET = 28;
constexpr std::size_t IHDR_END = 29;

// libpng is a system library without coverage instrumentation, so libFuzzer alone would only
// see the few branches of our decoder. These counters (a section libFuzzer reads like its own
// edge counters) add the outcome: which refusal, which header shape, so inputs that reach a new
// libpng error path or a new colour type and depth are kept in the corpus.
constexpr std::size_t EXTRA_COUNTERS = 1 << 14;
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t extraCounters[EXTRA_COUNTERS];

constexpr std::uint32_t FNV_OFFSET = 2166136261U;
constexpr std::uint32_t FNV_PRIME = 16777619U;

// Digits are left out, so a refusal quoting a width counts once, not once per width.
std::uint32_t hashWithoutDigits(std::string_view text, std::uint32_t hash = FNV_OFFSET) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            hash = (hash ^ static_cast<std::uint8_t>(c)) * FNV_PRIME;
        }
    }
    return hash;
}

void countFeature(std::uint32_t hash) {
    std::uint8_t& counter = extraCounters[hash % EXTRA_COUNTERS];
    if (counter < UINT8_MAX) {
        ++counter;
    }
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

[[noreturn]] void finding(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "png_decoder_fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

struct Header {
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bitDepth;
    std::uint8_t colourType;
    std::uint8_t interlace;
};

// The IHDR as the bytes state it, when they start like a PNG; the decoder must honour it.
std::optional<Header> headerOf(const std::uint8_t* data, std::size_t size) {
    static constexpr std::uint8_t SIGNATURE[SIGNATURE_BYTES] = {0x89, 'P',  'N',  'G',
                                                                '\r', '\n', 0x1A, '\n'};
    if (size < IHDR_END ||
        std::string_view(reinterpret_cast<const char*>(data), SIGNATURE_BYTES) !=
            std::string_view(reinterpret_cast<const char*>(SIGNATURE), SIGNATURE_BYTES) ||
        std::string_view(reinterpret_cast<const char*>(data + IHDR_TYPE_OFFSET), 4) != "IHDR") {
        return std::nullopt;
    }
    return Header{bigEndian32(data + IHDR_WIDTH_OFFSET), bigEndian32(data + IHDR_HEIGHT_OFFSET),
                  data[IHDR_BIT_DEPTH_OFFSET], data[IHDR_COLOUR_TYPE_OFFSET],
                  data[IHDR_INTERLACE_OFFSET]};
}

void checkImage(const DecodedImage& image, const std::optional<Header>& header) {
    if (image.width < 1 || image.height < 1 || image.width > PngDecoder::MAX_SIDE ||
        image.height > PngDecoder::MAX_SIDE) {
        finding("accepted a picture of impossible size",
                std::to_string(image.width) + " x " + std::to_string(image.height));
    }
    const auto pixels = static_cast<std::uint64_t>(image.width) * image.height;
    if (image.argb.size() != pixels) {
        finding("pixel count does not match the size");
    }
    // A success beyond the decoder's own budget is a finding.
    if (pixels * BYTES_PER_PIXEL > PngDecoder::MAX_DECODED_BYTES) {
        finding("accepted a picture over the decoded-size budget");
    }
    if (!header || header->width != static_cast<std::uint32_t>(image.width) ||
        header->height != static_cast<std::uint32_t>(image.height)) {
        finding("decoded size differs from the header");
    }
    // Reading every pixel makes ASan check the whole buffer, and a coarse hash of the content
    // lets inputs that decode to new kinds of pixels count as new.
    std::uint32_t mix = 0;
    for (const std::uint32_t p : image.argb) {
        mix = (mix ^ p) * FNV_PRIME;
    }
    countFeature(mix >> 24);
}

int memoryFile() {
    static const int fd = memfd_create("png_decoder_fuzzer", 0);
    if (fd < 0) {
        finding("cannot create the memory-backed file");
    }
    return fd;
}

std::string writeMemoryFile(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    if (ftruncate(fd, 0) != 0) {
        finding("cannot empty the memory-backed file");
    }
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) {
            finding("cannot write the memory-backed file");
        }
        written += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

// ---------------------------------------------------------------------------------------------
// Mutation. A byte flipped anywhere in a PNG almost always breaks a chunk's CRC or the zlib
// stream, and the decoder refuses both at once; random bytes would never reach the pixel code.
// So most mutations repair the CRCs afterwards, and some mutate the inflated image data and
// deflate it again. A few stay raw, so the CRC and zlib refusals are fuzzed too.

constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC around the data
constexpr std::size_t MAX_INFLATED_BYTES = std::size_t{8} * 1024 * 1024;
constexpr unsigned MUTATION_KINDS = 8;
constexpr unsigned RAW_MUTATION = 0;
constexpr unsigned LAST_IMAGE_DATA_MUTATION = 3;
constexpr int ZLIB_LEVELS = 10;

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::size_t offset;  // of its length field
    std::uint32_t length;
    bool isImageData;
};

void putBigEndian32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

// The well-formed chunks from the start; stops at the first that runs past the end.
std::vector<Chunk> chunksOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Chunk> chunks;
    std::size_t at = SIGNATURE_BYTES;
    while (size >= CHUNK_OVERHEAD && at <= size - CHUNK_OVERHEAD) {
        const std::uint32_t length = bigEndian32(data + at);
        if (length > size - CHUNK_OVERHEAD - at) {
            break;
        }
        chunks.push_back({at, length, std::memcmp(data + at + 4, "IDAT", 4) == 0});
        at += CHUNK_OVERHEAD + length;
    }
    return chunks;
}

void repairCrcs(std::uint8_t* data, std::size_t size) {
    for (const Chunk& chunk : chunksOf(data, size)) {
        const std::uint8_t* typeAndData = data + chunk.offset + 4;
        const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, chunk.length + 4));
        putBigEndian32(data + chunk.offset + 8 + chunk.length, crc);
    }
}

std::optional<Bytes> inflateAll(const Bytes& compressed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return std::nullopt;
    }
    Bytes out(compressed.size() * 4 + 1024);
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out == out.size()) {
            if (out.size() >= MAX_INFLATED_BYTES) {
                break;
            }
            out.resize(out.size() * 2);
        }
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
    }
    out.resize(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

// Mutates the inflated content of the IDAT chunks, deflates it into one IDAT and rebuilds the
// file with valid CRCs. Returns 0 when the input has no usable image data or the result is too
// long.
std::size_t mutateImageData(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                            std::mt19937& random) {
    const std::vector<Chunk> chunks = chunksOf(data, size);
    Bytes compressed;
    for (const Chunk& chunk : chunks) {
        if (chunk.isImageData) {
            compressed.insert(compressed.end(), data + chunk.offset + 8,
                              data + chunk.offset + 8 + chunk.length);
        }
    }
    std::optional<Bytes> inflated = inflateAll(compressed);
    if (!inflated) {
        return 0;
    }
    const std::size_t used = inflated->size();
    inflated->resize(used + used / 2 + 64);
    inflated->resize(LLVMFuzzerMutate(inflated->data(), used, inflated->size()));

    Bytes deflated(compressBound(inflated->size()));
    uLongf deflatedSize = deflated.size();
    const int level = static_cast<int>(random() % ZLIB_LEVELS);
    if (compress2(deflated.data(), &deflatedSize, inflated->data(), inflated->size(), level) !=
        Z_OK) {
        return 0;
    }
    Bytes rebuilt(data, data + SIGNATURE_BYTES);
    bool imageDataWritten = false;
    for (const Chunk& chunk : chunks) {
        if (!chunk.isImageData) {
            rebuilt.insert(rebuilt.end(), data + chunk.offset,
                           data + chunk.offset + CHUNK_OVERHEAD + chunk.length);
        } else if (!imageDataWritten) {
            imageDataWritten = true;
            const std::size_t at = rebuilt.size();
            rebuilt.resize(at + CHUNK_OVERHEAD + deflatedSize);
            putBigEndian32(rebuilt.data() + at, static_cast<std::uint32_t>(deflatedSize));
            std::memcpy(rebuilt.data() + at + 4, "IDAT", 4);
            std::memcpy(rebuilt.data() + at + 8, deflated.data(), deflatedSize);
        }
    }
    if (rebuilt.size() > maxSize) {
        return 0;
    }
    repairCrcs(rebuilt.data(), rebuilt.size());
    std::memcpy(data, rebuilt.data(), rebuilt.size());
    return rebuilt.size();
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    std::mt19937 random(seed);
    const unsigned kind = random() % MUTATION_KINDS;
    if (kind == RAW_MUTATION) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    if (kind <= LAST_IMAGE_DATA_MUTATION) {
        if (const std::size_t mutated = mutateImageData(data, size, maxSize, random)) {
            return mutated;
        }
    }
    const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
    repairCrcs(data, mutated);
    return mutated;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Header> header = headerOf(data, size);
    if (header) {
        countFeature(hashWithoutDigits("header") ^ (std::uint32_t{header->bitDepth} << 16) ^
                     (std::uint32_t{header->colourType} << 8) ^ header->interlace);
    }

    const DecodeOutcome fromMemory =
        attemptDecode([&] { return PngDecoder::decodeBuffer(data, size); });
    const std::string path = writeMemoryFile(data, size);
    const DecodeOutcome fromFile = attemptDecode([&] { return PngDecoder::decodeFile(path); });

    if (fromMemory.image.has_value() != fromFile.image.has_value()) {
        finding("memory and file disagree on acceptance", fromMemory.refusal + fromFile.refusal);
    }
    if (fromMemory.image) {
        checkImage(*fromMemory.image, header);
        if (fromMemory.image->width != fromFile.image->width ||
            fromMemory.image->height != fromFile.image->height ||
            fromMemory.image->argb != fromFile.image->argb) {
            finding("memory and file decode to different pixels");
        }
        countFeature(hashWithoutDigits("accepted"));
        return 0;
    }

    if (fromMemory.refusal.empty() || fromFile.refusal.empty()) {
        finding("a refusal without a reason");
    }
    countFeature(hashWithoutDigits(fromMemory.refusal));
    // A refusal from a file names the file, so the player knows which picture to replace.
    if (fromFile.refusal.rfind(path + ": ", 0) != 0) {
        finding("a file's refusal does not name the file", fromFile.refusal);
    }
    if (header) {
        const std::uint64_t declared =
            std::uint64_t{header->width} * header->height * BYTES_PER_PIXEL;
        if (header->width > static_cast<std::uint32_t>(PngDecoder::MAX_SIDE) ||
            header->height > static_cast<std::uint32_t>(PngDecoder::MAX_SIDE) ||
            declared > PngDecoder::MAX_DECODED_BYTES) {
            countFeature(hashWithoutDigits("oversized"));
        }
    }
    return 0;
}

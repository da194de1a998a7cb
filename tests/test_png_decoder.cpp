/*
 * Checks the PNG decoder with files built in memory, damaged on purpose, written to disk or taken
 * from two shared corpora. encode() turns a Picture into file bytes by way of scanlines() and
 * pngFile(), and decode() or refusal() gives the resulting image or the reason for an error. To
 * damage a file, chunksOf() and findChunk() locate the bytes, and the CRC is then left wrong or
 * recomputed, depending on which check should refuse the file. Decoded pixels hold alpha, red,
 * green and blue from the top byte down. Pictures with no transparency of their own have their
 * black pixels made transparent. Corpus tests skip when their folder is not there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/pictures/png_decoder.h"
#include "tests/noise_png.h"
#include "tests/png_writer.h"
#include "tests/process_memory.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Pictures written here with tests/png_writer.h, so the tests can state exact pixels and damage
// files on purpose, and a reader for the chunks of a file.

constexpr std::size_t SIGNATURE_SIZE = PNG_SIGNATURE.size();
constexpr std::size_t CHUNK_OVERHEAD = 12;  // length, type and CRC around the data
constexpr std::size_t LENGTH_SIZE = 4;
constexpr std::size_t TYPE_SIZE = 4;
// IHDR is the first chunk, so these places are fixed: the 8 signature bytes and the chunk's length
// and type put the width at 16 and the height at 20. Bit depth and colour type follow at 24 and
// 25.
constexpr std::size_t IHDR_WIDTH_OFFSET = SIGNATURE_SIZE + LENGTH_SIZE + TYPE_SIZE;
constexpr std::size_t IHDR_HEIGHT_OFFSET = IHDR_WIDTH_OFFSET + 4;

// The colour types as PNG stores them in the header. They are bit sets in which 2 means colour and
// 4 means an alpha channel, and hasOwnTransparency() relies on that.
constexpr std::uint8_t GREY = 0;
constexpr std::uint8_t RGB = 2;
constexpr std::uint8_t PALETTE = 3;
constexpr std::uint8_t GREY_ALPHA = 4;
constexpr std::uint8_t RGBA = 6;

std::uint32_t bigEndian32(const Bytes& bytes, std::size_t at) {
    // Each byte is widened to 32 unsigned bits before the shift, because a plain byte would become
    // a signed int and a high bit shifted by 24 would reach its sign. The four bytes must lie
    // inside the buffer; nothing here checks that.
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

void writeBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    Bytes encoded;
    putBigEndian32(encoded, value);
    // Overwrites four existing bytes and never grows the buffer, so at + 4 must not go past its
    // end.
    std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct Chunk {
    std::string type;
    Bytes data;
};

int channelsOf(std::uint8_t colorType) {
    switch (colorType) {
        case RGB:
            return 3;
        case GREY_ALPHA:
            return 2;
        case RGBA:
            return 4;
        // Grey and palette pictures both have one sample per pixel; for a palette it is the index
        // of the entry.
        default:
            return 1;
    }
}

// Packs samples (one per channel per pixel, row by row) into filter-0 scanlines.
Bytes scanlines(int width, int height, int bitDepth, std::uint8_t colorType,
                const std::vector<std::uint16_t>& samples) {
    const int perRow = width * channelsOf(colorType);
    Bytes out;
    for (int y = 0; y < height; ++y) {
        // Each PNG row begins with a filter byte, and 0 means the samples follow unchanged. The
        // rows can therefore be written without any prediction from their neighbours.
        out.push_back(0);
        // Samples of 16 bits take two bytes, high byte first, and never share a byte, so they
        // bypass the packing below.
        if (bitDepth == 16) {
            for (int i = 0; i < perRow; ++i) {
                const std::uint16_t s = samples[static_cast<std::size_t>(y * perRow + i)];
                out.push_back(static_cast<std::uint8_t>(s >> 8));
                out.push_back(static_cast<std::uint8_t>(s));
            }
            continue;
        }
        int bitsUsed = 0;
        std::uint8_t current = 0;
        for (int i = 0; i < perRow; ++i) {
            const std::uint16_t s = samples[static_cast<std::size_t>(y * perRow + i)];
            // The first sample of a byte goes into its top bits. With 2 bits per sample, 0, 1, 2,
            // 3 are shifted by 6, 4, 2 and 0 and give 0x1B. A sample must fit in bitDepth bits, or
            // it would run into the one before it.
            current = static_cast<std::uint8_t>(current | (s << (8 - bitDepth - bitsUsed)));
            bitsUsed += bitDepth;
            // Reached exactly, since the depths packed here (1, 2, 4 and 8) all divide 8.
            if (bitsUsed == 8) {
                out.push_back(current);
                current = 0;
                bitsUsed = 0;
            }
        }
        // A row always ends on a whole byte. Three 4-bit samples 5, 0, 15 give 0x50 and 0xF0, with
        // the last four bits left at zero.
        if (bitsUsed > 0) {
            out.push_back(current);
        }
    }
    return out;
}

// Writes the chunks in the order given and checks neither their order nor whether required ones
// are there, so tests can also build broken files or a lone chunk.
Bytes pngFile(const std::vector<Chunk>& chunks) {
    Bytes out(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end());
    for (const Chunk& chunk : chunks) {
        appendChunk(out, chunk.type, chunk.data.data(), chunk.data.size());
    }
    return out;
}

// A picture as raw samples, before it is encoded. samples must hold width * height values for each
// channel, because scanlines() indexes it without a check. The extra chunks go between IHDR and
// IDAT or between IDAT and IEND.
struct Picture {
    Picture(int width, int height, int bitDepth, std::uint8_t colorType,
            std::vector<std::uint16_t> samples, std::vector<Chunk> beforeImage = {},
            std::vector<Chunk> afterImage = {})
        : width(width),
          height(height),
          bitDepth(bitDepth),
          colorType(colorType),
          samples(std::move(samples)),
          beforeImage(std::move(beforeImage)),
          afterImage(std::move(afterImage)) {}

    int width;
    int height;
    int bitDepth;
    std::uint8_t colorType;
    std::vector<std::uint16_t> samples;  // one per channel per pixel, row by row
    std::vector<Chunk> beforeImage;      // e.g. PLTE, tRNS
    std::vector<Chunk> afterImage;
};

Bytes encode(const Picture& picture) {
    std::vector<Chunk> chunks = {
        {"IHDR", ihdrData(picture.width, picture.height, picture.bitDepth, picture.colorType)}};
    chunks.insert(chunks.end(), picture.beforeImage.begin(), picture.beforeImage.end());
    // All image data goes into one IDAT chunk as stored, uncompressed blocks. The damage in
    // BadZlib depends on this, since it changes bytes of the block header at fixed offsets.
    chunks.push_back({"IDAT", zlibStored(scanlines(picture.width, picture.height, picture.bitDepth,
                                                   picture.colorType, picture.samples))});
    chunks.insert(chunks.end(), picture.afterImage.begin(), picture.afterImage.end());
    chunks.push_back({"IEND", {}});
    return pngFile(chunks);
}

// Refers to a chunk by offset and not by pointer, so it also fits a copy of the same file, as long
// as no chunk before it changes its length.
struct ChunkRef {
    std::size_t at = 0;  // where its length field starts
    std::uint32_t length = 0;
    std::string type;
};

std::vector<ChunkRef> chunksOf(const Bytes& png) {
    std::vector<ChunkRef> chunks;
    std::size_t at = SIGNATURE_SIZE;
    // A chunk needs at least 12 bytes, even with no data. IHDR, with its 13 data bytes, starts at
    // 8, so the next chunk is looked for at 8 + 12 + 13 = 33.
    while (at + CHUNK_OVERHEAD <= png.size()) {
        const std::uint32_t length = bigEndian32(png, at);
        const auto typeBegin = png.begin() + static_cast<std::ptrdiff_t>(at + LENGTH_SIZE);
        chunks.push_back({at, length, std::string(typeBegin, typeBegin + TYPE_SIZE)});
        // The loop condition keeps this subtraction from going below zero. A chunk that claims
        // more data than the file holds is still listed, but it ends the walk, and its data must
        // not be read with chunkData().
        if (length > png.size() - at - CHUNK_OVERHEAD) {
            break;
        }
        at += CHUNK_OVERHEAD + length;
    }
    return chunks;
}

std::optional<ChunkRef> findChunk(const std::vector<ChunkRef>& chunks, const std::string& type) {
    const auto it = std::find_if(chunks.begin(), chunks.end(),
                                 [&](const ChunkRef& c) { return c.type == type; });
    // Returns a copy of the first match, so callers may pass the temporary result of chunksOf()
    // and keep what they find.
    return it == chunks.end() ? std::nullopt : std::optional<ChunkRef>(*it);
}

Bytes chunkData(const Bytes& png, const ChunkRef& chunk) {
    const auto begin =
        png.begin() + static_cast<std::ptrdiff_t>(chunk.at + LENGTH_SIZE + TYPE_SIZE);
    // The chunk must lie completely inside png, since the end of the range comes from its declared
    // length.
    return Bytes(begin, begin + chunk.length);
}

void refreshCrc(Bytes& png, const ChunkRef& chunk) {
    const std::size_t typeAt = chunk.at + LENGTH_SIZE;
    // The CRC covers the type and the data but not the length field, and is stored right after the
    // data. Tests that patch a chunk call this last, so that the decoder gets past the CRC and
    // reaches the check they are about.
    writeBigEndian32(png, typeAt + TYPE_SIZE + chunk.length,
                     chunkCrc(png.data() + typeAt, TYPE_SIZE + chunk.length));
}

// Each part must be at most 255, or it would spill into the one above it.
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr std::uint32_t alphaOf(std::uint32_t pixel) {
    return pixel >> 24;
}
constexpr std::uint32_t rgbOf(std::uint32_t pixel) {
    return pixel & 0x00FFFFFF;
}
constexpr std::uint32_t OPAQUE = 0xFF;

DecodedImage decode(const Bytes& png) {
    return PngDecoder::decodeBuffer(png.data(), png.size());
}

// The reason given for refusing `png`, or a test failure if it was accepted.
std::string refusal(const Bytes& png) {
    try {
        decode(png);
    } catch (const PngError& error) {
        // Catches PngError alone, so any other exception still fails the calling test.
        return error.what();
    }
    // ADD_FAILURE() does not end the test, which goes on with the text returned below.
    ADD_FAILURE() << "a damaged picture was accepted";
    return "";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives no bytes and no error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------------------------------------
// Exact decodes of pictures written here: colour types, bit depths, tRNS and the game's mask.

struct ExactCase {
    std::string name;
    Picture picture;
    std::vector<std::uint32_t> expected;
};

// Lets GoogleTest print a case by its name and not as a dump of its bytes.
std::ostream& operator<<(std::ostream& out, const ExactCase& c) {
    return out << c.name;
}

Chunk plte(const std::vector<std::uint32_t>& rgbs) {
    Chunk chunk{"PLTE", {}};
    for (std::uint32_t rgb : rgbs) {
        // Splits 0xRRGGBB into the three bytes of a palette entry, red first: 0x102030 becomes
        // 0x10, 0x20, 0x30.
        chunk.data.insert(chunk.data.end(),
                          {static_cast<std::uint8_t>(rgb >> 16),
                           static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)});
    }
    return chunk;
}

// The data depends on the colour type: one alpha byte per entry for a palette, or one 16-bit value
// per channel that names the transparent colour for grey and RGB.
Chunk trns(const Bytes& data) {
    return {"tRNS", data};
}

// The key 0x1234, 0x5678, 0x9ABC, high bytes first. It must be defined before EXACT_CASES, which
// copies it while the program's static objects are being set up in order.
const Chunk RGB16_KEY = trns({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
const std::vector<std::uint16_t> RGB16_KEY_AND_NEAR_MISS = {0x1234, 0x5678, 0x9ABC, 0x0000, 0x0000,
                                                            0x0000, 0x12FF, 0x5678, 0x9ABC};

// The mask applies to pictures with neither an alpha channel nor tRNS. A pixel that is black once
// reduced to 8 bits gets alpha 0 and the average colour of its neighbours that are not black; with
// no such neighbour it stays black. In the corner case the sums 30, 60 and 91 over three
// neighbours give 10, 20 and 30, as 91 / 3 is rounded to nearest. Low depths repeat their bits, so
// the 2-bit sample 01 becomes 01010101, which is 0x55.
const std::vector<ExactCase> EXACT_CASES = {
    // Black stays opaque in pictures that carry their own transparency.
    {"RgbaKeepsBlackOpaqueAndOwnAlpha",
     {2, 1, 8, RGBA, {0, 0, 0, 255, 10, 20, 30, 128}},
     {argb(255, 0, 0, 0), argb(128, 10, 20, 30)}},
    {"GreyAlpha16KeepsHighBytes",
     {2, 1, 16, GREY_ALPHA, {0x0000, 0xFFFF, 0x80FF, 0x4000}},
     {argb(255, 0, 0, 0), argb(0x40, 0x80, 0x80, 0x80)}},
    {"PaletteTrnsGivesAlphaPerEntryAndOpaqueBeyondIt",
     {3, 1, 8, PALETTE, {0, 1, 2}, {plte({0x000000, 0x102030, 0x405060}), trns({255, 128})}},
     {argb(255, 0, 0, 0), argb(128, 0x10, 0x20, 0x30), argb(255, 0x40, 0x50, 0x60)}},
    {"RgbKeyIsTransparentAndBlackStaysOpaque",
     {3, 1, 8, RGB, {0, 0, 0, 9, 8, 7, 9, 8, 6}, {trns({0, 9, 0, 8, 0, 7})}},
     {argb(255, 0, 0, 0), argb(0, 9, 8, 7), argb(255, 9, 8, 6)}},
    // The key must be compared at 16 bits: the third pixel differs only in its low byte.
    {"Rgb16KeyComparedBeforeStripping",
     {3, 1, 16, RGB, RGB16_KEY_AND_NEAR_MISS, {RGB16_KEY}},
     {argb(0, 0x12, 0x56, 0x9A), argb(255, 0, 0, 0), argb(255, 0x12, 0x56, 0x9A)}},
    {"Grey4KeyIsTransparent",
     {3, 1, 4, GREY, {5, 0, 15}, {trns({0, 5})}},
     {argb(0, 0x55, 0x55, 0x55), argb(255, 0, 0, 0), argb(255, 255, 255, 255)}},
    // Low bit depths are widened by bit replication; the black pixel is then masked.
    {"Grey2WidenedByReplication",
     {4, 1, 2, GREY, {0, 1, 2, 3}},
     {argb(0, 0x55, 0x55, 0x55), argb(255, 0x55, 0x55, 0x55), argb(255, 0xAA, 0xAA, 0xAA),
      argb(255, 0xFF, 0xFF, 0xFF)}},
    // Stripping keeps the high byte (0x12FF -> 0x12, not 0x13); 0x00FF becomes black.
    {"Grey16StrippedToHighByteThenMasked",
     {2, 1, 16, GREY, {0x12FF, 0x00FF}},
     {argb(255, 0x12, 0x12, 0x12), argb(0, 0x12, 0x12, 0x12)}},
    {"PaletteWithoutTrnsIsMasked",
     {2, 2, 1, PALETTE, {0, 1, 1, 1}, {plte({0x000000, 0xFFFFFF})}},
     {argb(0, 255, 255, 255), argb(255, 255, 255, 255), argb(255, 255, 255, 255),
      argb(255, 255, 255, 255)}},
    // Centre: the average of 8 neighbours, rounded to nearest (sum 1020 / 8 = 127.5 -> 128).
    {"MaskedCentreTakesRoundedNeighbourAverage",
     {3, 3, 8, RGB, {255, 0, 0,   255, 0, 0,   255, 0, 0,    //
                     255, 0, 0,   0,   0, 0,   0,   0, 255,  //
                     0,   0, 255, 0,   0, 255, 0,   0, 255}},
     {argb(255, 255, 0, 0), argb(255, 255, 0, 0), argb(255, 255, 0, 0),  //
      argb(255, 255, 0, 0), argb(0, 128, 0, 128), argb(255, 0, 0, 255),  //
      argb(255, 0, 0, 255), argb(255, 0, 0, 255), argb(255, 0, 0, 255)}},
    // Neighbours outside the picture do not count: the corner has only three.
    {"MaskedCornerUsesOnlyNeighboursInside",
     {2, 2, 8, RGB, {0, 0, 0, 30, 0, 0, 0, 60, 0, 0, 0, 91}},
     {argb(0, 10, 20, 30), argb(255, 30, 0, 0), argb(255, 0, 60, 0), argb(255, 0, 0, 91)}},
    // The black pixel ends its row: the blue pixels that start the next two rows follow it in
    // memory but are not beside it, so it takes red only. The third row keeps a read one past
    // the row inside the buffer, where it shows as a wrong colour.
    {"MaskedRowEndIgnoresTheNextRowsStart",
     {3, 3, 8, RGB, {255, 0, 0,   255, 0, 0,   0,   0, 0,  //
                     0,   0, 255, 255, 0, 0,   255, 0, 0,  //
                     0,   0, 255, 0,   0, 255, 0,   0, 255}},
     {argb(255, 255, 0, 0), argb(255, 255, 0, 0), argb(0, 255, 0, 0),    //
      argb(255, 0, 0, 255), argb(255, 255, 0, 0), argb(255, 255, 0, 0),  //
      argb(255, 0, 0, 255), argb(255, 0, 0, 255), argb(255, 0, 0, 255)}},
    // Each black pixel averages the original non-black pixels only, whatever the scan order.
    {"AdjacentBlackPixelsIgnoreEachOther",
     {4, 1, 8, RGB, {200, 100, 50, 0, 0, 0, 0, 0, 0, 10, 20, 30}},
     {argb(255, 200, 100, 50), argb(0, 200, 100, 50), argb(0, 10, 20, 30), argb(255, 10, 20, 30)}},
    {"AllBlackStaysBlackAndTransparent",
     {2, 1, 8, GREY, {0, 0}},
     {argb(0, 0, 0, 0), argb(0, 0, 0, 0)}},
    {"NearBlackIsNotMasked",
     {2, 1, 8, RGB, {1, 0, 0, 0, 0, 1}},
     {argb(255, 1, 0, 0), argb(255, 0, 0, 1)}},
};

class ExactDecode : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactDecode, GivesTheExpectedPixels) {
    const ExactCase& c = GetParam();
    const DecodedImage image = decode(encode(c.picture));
    EXPECT_EQ(image.width, c.picture.width);
    EXPECT_EQ(image.height, c.picture.height);
    // Compares colours under alpha 0 as well, so a wrong average in a pixel nobody would see still
    // fails.
    EXPECT_EQ(image.argb, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Handmade, ExactDecode, testing::ValuesIn(EXACT_CASES),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Tall pictures: every row read from libpng lands once, in its own place.

constexpr int TALL_WIDTH = 128;
constexpr int BYTE_VALUES = 256;

// Every row its own colour (red and green count the rows), every column its own blue, never
// black (which would be masked).
std::uint32_t tallPixel(int x, int y) {
    // Row 300 gets red 44 and green 1, so a pixel tells which row it came from even beyond 256
    // rows. Blue runs from 1 to 128 and is never 0, which keeps the mask away.
    return argb(255, static_cast<std::uint32_t>(y % BYTE_VALUES),
                static_cast<std::uint32_t>(y / BYTE_VALUES), static_cast<std::uint32_t>(x + 1));
}

Picture tallPicture(int height) {
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < TALL_WIDTH; ++x) {
            const std::uint32_t p = tallPixel(x, y);
            samples.insert(samples.end(), {static_cast<std::uint16_t>((p >> 16) & 0xFF),
                                           static_cast<std::uint16_t>((p >> 8) & 0xFF),
                                           static_cast<std::uint16_t>(p & 0xFF)});
        }
    }
    return Picture(TALL_WIDTH, height, 8, RGB, std::move(samples));
}

struct TallCase {
    const char* name;
    int height;
};

// The second height is 3 * 256 + 5 = 773. A row number cut down to one byte would put rows 256 and
// up on top of earlier ones.
const TallCase TALL_CASES[] = {
    {"TheTallestAccepted", PngDecoder::MAX_SIDE},
    {"RowsPastAByteOfRowNumbers", 3 * BYTE_VALUES + 5},
};

class TallDecode : public testing::TestWithParam<TallCase> {};

TEST_P(TallDecode, GivesEveryRowOnceInItsPlace) {
    const int height = GetParam().height;
    const DecodedImage image = decode(encode(tallPicture(height)));
    ASSERT_EQ(image.height, height);
    // Checked before the loops, which index the pixels by the expected size.
    ASSERT_EQ(image.argb.size(), std::size_t{TALL_WIDTH} * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < TALL_WIDTH; ++x) {
            ASSERT_EQ(image.argb[static_cast<std::size_t>(y) * TALL_WIDTH + x], tallPixel(x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Handmade, TallDecode, testing::ValuesIn(TALL_CASES),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Damaged data made here.

// A small palette picture with ancillary chunks on both sides of the image data.
Picture sampleWithChunks() {
    // A tEXt chunk is a keyword, a zero byte and then the text.
    const Chunk text = {"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'o', '!'}};
    const Chunk palette = plte({0x000000, 0x808080, 0xFFFFFF});
    // The tRNS data makes entry 0 opaque and entry 1 transparent, while entry 2 has no value and
    // is therefore opaque. CrcCase counts on the order of these chunks, so adding or moving one
    // here shifts its indices.
    return {3, 2, 8, PALETTE, {0, 1, 2, 2, 1, 0}, {palette, trns({255, 0}), text}, {text}};
}

struct CrcCase {
    std::string name;
    std::size_t chunkIndex;  // in sampleWithChunks(): IHDR PLTE tRNS tEXt IDAT tEXt IEND
};

std::ostream& operator<<(std::ostream& out, const CrcCase& c) {
    return out << c.name;
}

class CorruptCrc : public testing::TestWithParam<CrcCase> {};

TEST_P(CorruptCrc, IsRefusedWhicheverChunkItHits) {
    Bytes png = encode(sampleWithChunks());
    // Shows that the file is good before the damage, so the refusal below can be put down to the
    // flipped bit.
    ASSERT_NO_THROW(decode(png));
    const std::vector<ChunkRef> chunks = chunksOf(png);
    ASSERT_LT(GetParam().chunkIndex, chunks.size());
    const ChunkRef& chunk = chunks[GetParam().chunkIndex];
    // The chunk takes 12 bytes plus its data, so this is its very last byte. IEND has no data, and
    // there it is the byte at offset 11 of the chunk.
    png[chunk.at + CHUNK_OVERHEAD + chunk.length - 1] ^= 0x01;  // last byte of its CRC
    const std::string reason = refusal(png);
    EXPECT_TRUE(contains(reason, "CRC")) << reason;
    // The reason must name the damaged chunk, so a refusal for some other chunk does not count.
    EXPECT_TRUE(contains(reason, chunk.type)) << reason;
}

INSTANTIATE_TEST_SUITE_P(Handmade, CorruptCrc,
                         testing::Values(CrcCase{"Header", 0}, CrcCase{"Palette", 1},
                                         CrcCase{"Transparency", 2}, CrcCase{"TextBeforeImage", 3},
                                         CrcCase{"ImageData", 4}, CrcCase{"TextAfterImage", 5},
                                         CrcCase{"End", 6}),
                         [](const auto& info) { return info.param.name; });

struct ZlibCase {
    std::string name;
    // Changes the zlib stream in place. The test then wraps the stream in a new file.
    void (*damage)(Bytes& zlib);
};

constexpr std::size_t ZLIB_HEADER_SIZE = 2;
constexpr std::size_t BLOCK_HEADER_AT = ZLIB_HEADER_SIZE;
// A stored block begins with one header byte and a two-byte length, followed by the complement of
// that length. With the two zlib header bytes in front, the complement starts at 2 + 3 = 5.
constexpr std::size_t BLOCK_NLEN_AT = BLOCK_HEADER_AT + 3;
constexpr std::size_t ADLER_SIZE = 4;

std::ostream& operator<<(std::ostream& out, const ZlibCase& c) {
    return out << c.name;
}

class BadZlib : public testing::TestWithParam<ZlibCase> {};

TEST_P(BadZlib, IsRefused) {
    // 4 x 4 pixels with three channels need 48 samples. All are 77, so no pixel is black.
    const Picture picture = {4, 4, 8, RGB, std::vector<std::uint16_t>(48, 77)};
    Bytes png = encode(picture);
    ASSERT_NO_THROW(decode(png));
    const std::vector<ChunkRef> chunks = chunksOf(png);
    const std::optional<ChunkRef> idat = findChunk(chunks, "IDAT");
    ASSERT_TRUE(idat.has_value());
    Bytes zlib = chunkData(png, *idat);
    GetParam().damage(zlib);
    std::vector<Chunk> rebuilt;
    for (const ChunkRef& chunk : chunks) {
        // Swaps in the damaged stream and copies the other chunks as they were. pngFile() then
        // writes the file anew from types and data, so the chunk CRCs match the damaged bytes and
        // the error has to come from the zlib data itself.
        rebuilt.push_back({chunk.type, chunk.at == idat->at ? zlib : chunkData(png, chunk)});
    }
    EXPECT_THROW(decode(pngFile(rebuilt)), PngError);
}

// The first damage breaks the check that makes the two zlib header bytes a multiple of 31. In 0x07
// the lowest bit marks the final block and the next two give type 3, which deflate reserves. The
// last case keeps all pixel data and loses just the checksum, which must be enough for a refusal.
INSTANTIATE_TEST_SUITE_P(
    Handmade, BadZlib,
    testing::Values(ZlibCase{"HeaderCheck", [](Bytes& z) { z[1] ^= 0x01; }},
                    ZlibCase{"ReservedBlockType", [](Bytes& z) { z[BLOCK_HEADER_AT] = 0x07; }},
                    ZlibCase{"StoredLengthMismatch", [](Bytes& z) { z[BLOCK_NLEN_AT] ^= 0x01; }},
                    ZlibCase{"WrongAdler", [](Bytes& z) { z.back() ^= 0x01; }},
                    ZlibCase{"StreamEndsEarly",
                             [](Bytes& z) { z.erase(z.begin() + std::ssize(z) / 2, z.end()); }},
                    ZlibCase{"AdlerMissing",
                             [](Bytes& z) { z.erase(z.end() - ADLER_SIZE, z.end()); }}),
    [](const auto& info) { return info.param.name; });

TEST(PngDecoderTruncation, EveryPrefixOfAFileIsRefusedAsTruncated) {
    const Bytes png = encode(sampleWithChunks());
    ASSERT_NO_THROW(decode(png));
    // Starts at 1, since empty input has its own test. The longest prefix lacks just the last CRC
    // byte of IEND, so even a file with all its image data is refused. Prefixes shorter than the
    // signature must also be called truncated and not some other format.
    for (std::size_t length = 1; length < png.size(); ++length) {
        const std::string reason = refusal(Bytes(png.begin(), png.begin() + length));
        EXPECT_TRUE(contains(reason, "truncated")) << "prefix " << length << ": " << reason;
    }
}

TEST(PngDecoderInput, EmptyInputIsRefused) {
    const std::uint8_t byte = 0x89;
    // Zero bytes are refused with a null pointer as well as with a valid one.
    EXPECT_THROW(PngDecoder::decodeBuffer(nullptr, 0), PngError);
    EXPECT_THROW(PngDecoder::decodeBuffer(&byte, 0), PngError);
}

TEST(PngDecoderInput, OtherFormatsAreRefusedAsNotPng) {
    // The word hello is shorter than a PNG signature but differs from its first byte on, so it
    // counts as another format and not as a truncated PNG. The last entry has a line feed where
    // the signature has a carriage return.
    const std::vector<Bytes> others = {
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
        {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0},
        {'h', 'e', 'l', 'l', 'o'},
        {0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n', 0, 0, 0, 0},  // mangled line ending
    };
    for (const Bytes& other : others) {
        const std::string reason = refusal(other);
        EXPECT_TRUE(contains(reason, "not a PNG")) << reason;
    }
}

struct SizeCase {
    std::string name;
    std::uint32_t width;
    std::uint32_t height;
    std::string reason;  // the whole message a player sees
};

// 4096 x 2048 pixels of 4 bytes fill the decoded-size budget exactly.
constexpr std::uint32_t ROWS_AT_BUDGET = 2048;
constexpr std::uint64_t DECODED_PIXEL_BYTES = 4;
// 4096 * 2048 * 4 is 33554432 bytes, which is 32 MiB. The cases below spell out these limits in
// their messages, so if a limit changes, this stops the build before those texts go out of date.
static_assert(std::uint64_t{PngDecoder::MAX_SIDE} * ROWS_AT_BUDGET * DECODED_PIXEL_BYTES ==
              PngDecoder::MAX_DECODED_BYTES);

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
    return out << c.name;
}

class OversizedHeader : public testing::TestWithParam<SizeCase> {};

// The header is patched on a 1 x 1 picture: had the decoder trusted it, it would allocate for
// the declared size and only then run out of image data.
TEST_P(OversizedHeader, IsRefusedFromTheHeader) {
    Bytes png = encode({1, 1, 8, GREY, {200}});
    writeBigEndian32(png, IHDR_WIDTH_OFFSET, GetParam().width);
    writeBigEndian32(png, IHDR_HEIGHT_OFFSET, GetParam().height);
    // Comes after both sides are written, because the CRC covers them. Without it the file would
    // be refused for its CRC before its size was looked at.
    refreshCrc(png, chunksOf(png).front());
    EXPECT_EQ(refusal(png), GetParam().reason);
}

// 3000 * 3000 * 4 is 36000000 bytes, over the budget of 33554432 although both sides are within
// 4096. The last case goes over by a single row of 4096 * 4 = 16384 bytes.
INSTANTIATE_TEST_SUITE_P(
    Handmade, OversizedHeader,
    testing::Values(SizeCase{"Huge", 20000, 20000,
                             "cannot decode PNG: the picture's width, 20000 pixels, "
                             "is over the limit of 4096"},
                    SizeCase{"OneTooWide", PngDecoder::MAX_SIDE + 1, 1,
                             "cannot decode PNG: the picture's width, 4097 pixels, "
                             "is over the limit of 4096"},
                    SizeCase{"OneTooTall", 1, PngDecoder::MAX_SIDE + 1,
                             "cannot decode PNG: the picture's height, 4097 pixels, "
                             "is over the limit of 4096"},
                    // Each side is allowed, but together they exceed the decoded-size budget.
                    SizeCase{"OverBudget", 3000, 3000,
                             "cannot decode PNG: the picture is 3000 x 3000 pixels, "
                             "more than the 32 MiB allowed"},
                    SizeCase{"OneRowOverBudget", PngDecoder::MAX_SIDE, ROWS_AT_BUDGET + 1,
                             "cannot decode PNG: the picture is 4096 x 2049 pixels, "
                             "more than the 32 MiB allowed"}),
    [](const auto& info) { return info.param.name; });

// The widest, the tallest and the largest picture allowed; the last one takes 32 MiB.
TEST(PngDecoderLimits, PicturesAtEachLimitAreAccepted) {
    const int side = PngDecoder::MAX_SIDE;
    const int rows = static_cast<int>(ROWS_AT_BUDGET);
    for (const auto& [width, height] :
         {std::pair{side, 1}, std::pair{1, side}, std::pair{side, rows}}) {
        const std::size_t pixels =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // One-bit samples keep the file small: a row of 4096 pixels takes 512 bytes and its filter
        // byte. The sample 1 widens to 255, so every pixel is white and the mask leaves it alone.
        const std::vector<std::uint16_t> samples(pixels, 1);
        const DecodedImage image = decode(encode({width, height, 1, GREY, samples}));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        // Stops here if the size is wrong, since all_of() would also be satisfied by an empty
        // image.
        ASSERT_EQ(image.argb.size(), pixels);
        EXPECT_TRUE(std::all_of(image.argb.begin(), image.argb.end(),
                                [](std::uint32_t p) { return p == argb(OPAQUE, 255, 255, 255); }));
    }
}

TEST(PngDecoderMessages, NothingIsPrintedForWarningsOrErrors) {
    // libpng warns that a grey tRNS must hold 2 bytes, drops it, and decodes.
    const Picture warned = {1, 1, 8, GREY, {9}, {trns({0, 9, 0})}};
    Bytes damaged = encode(sampleWithChunks());
    // The last byte of the file belongs to the CRC of IEND, so the decoder has been through the
    // whole picture before it meets the error.
    damaged.back() ^= 0x01;

    // The capture spans both decodes, so a message from the warning or from the error would show
    // up in the text compared below.
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(decode(encode(warned)));
    EXPECT_THROW(decode(damaged), PngError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ---------------------------------------------------------------------------------------------
// Files on disk.

class PngDecoderFile : public testing::Test {
   protected:
    fs::path write(const std::string& name, const Bytes& bytes) const {
        const fs::path path = scratch_.path() / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned and read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The counterpart of refusal() for a file on disk. It also goes through decodeFile(), which is
    // what adds the path to the reason.
    static std::string refusalOfFile(const fs::path& path) {
        try {
            PngDecoder::decodeFile(path.string());
        } catch (const PngError& error) {
            return error.what();
        }
        ADD_FAILURE() << path << " was accepted";
        return "";
    }

    ScratchFolder scratch_{"png_decoder_test"};
};

TEST_F(PngDecoderFile, DecodesLikeTheSameBytesInMemory) {
    const Bytes png = encode(sampleWithChunks());
    // Both ways must give the same image, so the decodes checked in memory hold for files too.
    const DecodedImage fromFile = PngDecoder::decodeFile(write("sample.png", png).string());
    const DecodedImage fromMemory = decode(png);
    EXPECT_EQ(fromFile.width, fromMemory.width);
    EXPECT_EQ(fromFile.height, fromMemory.height);
    EXPECT_EQ(fromFile.argb, fromMemory.argb);
}

TEST_F(PngDecoderFile, MissingFileIsNamedInTheReason) {
    const fs::path path = scratch_.path() / "no_such_picture.png";
    EXPECT_TRUE(contains(refusalOfFile(path), path.string()));
}

TEST_F(PngDecoderFile, EmptyFileIsNamedAndCalledEmpty) {
    const fs::path path = write("empty.png", {});
    const std::string reason = refusalOfFile(path);
    EXPECT_TRUE(contains(reason, path.string())) << reason;
    EXPECT_TRUE(contains(reason, "empty")) << reason;
}

TEST_F(PngDecoderFile, DirectoryIsRefused) {
    // A directory exists and can be named but holds no bytes to decode. It has to end in a
    // PngError like any other bad file.
    EXPECT_TRUE(contains(refusalOfFile(scratch_.path()), scratch_.path().string()));
}

// A well-formed file of about 25 MB: its picture is refused from the header, so what follows
// the header, whole or cut short, makes no difference to the reason.
TEST_F(PngDecoderFile, HugePictureIsRefusedFromItsHeaderWhateverFollows) {
    constexpr std::uint32_t HUGE_SIDE = 20000;
    const fs::path path = scratch_.path() / "huge.png";
    writeNoisePng(path, HUGE_SIDE, HUGE_SIDE);
    // Taken before the file is cut in half below. The list in the loop then calls refusalOfFile()
    // again for the shortened file.
    const std::string wholeFile = refusalOfFile(path);
    fs::resize_file(path, fs::file_size(path) / 2);
    for (const std::string& reason : {wholeFile, refusalOfFile(path)}) {
        // rfind() with position 0 can match at the very start and nowhere else, so this asks
        // whether the reason begins with the path.
        EXPECT_EQ(reason.rfind(path.string() + ": ", 0), 0U) << reason;
        EXPECT_TRUE(contains(reason, "width, 20000 pixels, is over the limit")) << reason;
        EXPECT_FALSE(contains(reason, "truncated")) << reason;
    }
}

// A valid 1 x 1 picture behind private chunks that libpng skips in small reads, each within the
// decoder's per-chunk limit: only the bytes counted over all reads stop the file.
TEST_F(PngDecoderFile, SkippedChunksCountTowardsTheFileSizeCap) {
    constexpr std::size_t PRIVATE_CHUNK_BYTES = 4'000'000;
    // Rounding the division down and adding one always gives chunks whose data together exceeds
    // the cap, whatever its value.
    constexpr std::size_t PRIVATE_CHUNKS = PngDecoder::MAX_FILE_BYTES / PRIVATE_CHUNK_BYTES + 1;
    const Bytes picture = encode({1, 1, 8, GREY, {200}});
    // The offset where IDAT begins. The private chunks go in at this point, after the header and
    // before the image data.
    const auto imageData = static_cast<std::ptrdiff_t>(findChunk(chunksOf(picture), "IDAT")->at);
    // The lower-case first letter marks the chunk as ancillary, so a decoder that does not know it
    // may skip it. pngFile() puts a signature in front, which the copy below leaves out.
    const Bytes privateChunk = pngFile({{"prVt", Bytes(PRIVATE_CHUNK_BYTES)}});
    Bytes png;
    png.reserve(picture.size() + PRIVATE_CHUNKS * privateChunk.size());
    png.assign(picture.begin(), picture.begin() + imageData);
    for (std::size_t i = 0; i < PRIVATE_CHUNKS; ++i) {
        png.insert(png.end(), privateChunk.begin() + SIGNATURE_SIZE, privateChunk.end());
    }
    png.insert(png.end(), picture.begin() + imageData, picture.end());
    // From memory, where no file is read, it is a good picture.
    ASSERT_NO_THROW(decode(png));
    const fs::path path = write("skipped_chunks.png", png);
    // Compares the whole message, so a refusal for any other reason, such as a damaged chunk,
    // would not pass.
    EXPECT_EQ(refusalOfFile(path),
              path.string() + ": the file is larger than any picture the game accepts");
}

TEST_F(PngDecoderFile, DecodeErrorsNameTheFile) {
    Bytes png = encode(sampleWithChunks());
    // Half the file keeps the signature but not the end, so the reason has to hold both the path
    // and the cause.
    png.resize(png.size() / 2);
    const fs::path path = write("half.png", png);
    const std::string reason = refusalOfFile(path);
    EXPECT_TRUE(contains(reason, path.string())) << reason;
    EXPECT_TRUE(contains(reason, "truncated")) << reason;
}

// ---------------------------------------------------------------------------------------------
// The shared corpora: PngSuite and libpng's own crash files.

const fs::path SUITE_DIR = fs::path(TESTDATA_DIR) / "pngsuite";
const fs::path CRASHERS_DIR = fs::path(TESTDATA_DIR) / "libpng-crashers";
// The full counts are fixed here because the tests below take whatever files they find. With a
// partial copy of the suite they would run fewer cases and still pass.
constexpr std::size_t SUITE_VALID_FILES = 161;
constexpr std::size_t SUITE_CORRUPT_FILES = 14;
const std::string MISSING = "";  // the single parameter when the corpus is not there

bool isCorruptSuiteFile(const std::string& stem) {
    // Files whose name starts with x are the suite's broken ones. The stem must not be empty,
    // which holds for names that have a .png extension.
    return stem.front() == 'x';
}

// Sorted stems of the .png files in `dir` that `keep` selects, or {MISSING}.
template <typename Keep>
std::vector<std::string> pngStems(const fs::path& dir, Keep keep) {
    std::vector<std::string> stems;
    std::error_code error;
    // The error code keeps a missing folder from throwing: the loop then sees no entries. This
    // matters because the lists are built while tests are being registered, outside any test that
    // could report an exception.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().extension() == ".png" && keep(entry.path().stem().string())) {
            stems.push_back(entry.path().stem().string());
        }
    }
    // Directories are listed in no particular order, so sorting keeps the order of the tests the
    // same from run to run.
    std::sort(stems.begin(), stems.end());
    // With MISSING as its parameter one test is left to report that it was skipped, where an empty
    // list would leave none.
    return stems.empty() ? std::vector<std::string>{MISSING} : stems;
}

std::vector<std::string> validSuiteStems() {
    return pngStems(SUITE_DIR, [](const std::string& s) { return !isCorruptSuiteFile(s); });
}

std::string stemName(const testing::TestParamInfo<std::string>& info) {
    // Gives the skipped case a readable name. The other stems serve as test names unchanged.
    return info.param == MISSING ? "testdata_missing" : info.param;
}

// Why a corpus test skips. The corpora's folder is the CMake cache variable
// SCHLITTENPOST_TESTDATA_DIR.
std::string missingData(const fs::path& dir) {
    return "PNG test data not found in " + dir.string() +
           " (by default ../shared/testdata beside the project; configure with"
           " -DSCHLITTENPOST_TESTDATA_DIR=... to point elsewhere)";
}

// A macro and not a function, because GTEST_SKIP() returns from the function it stands in. Inside
// a helper it would leave the helper, and the test would go on.
#define SKIP_IF_MISSING(stem, dir)        \
    if ((stem) == MISSING) {              \
        GTEST_SKIP() << missingData(dir); \
    }

DecodedImage decodeSuite(const std::string& stem) {
    return PngDecoder::decodeFile((SUITE_DIR / (stem + ".png")).string());
}

// What the file itself declares, read from its raw bytes without the decoder, so that tests can
// hold the decoder's result against it. The chunk offsets belong to the bytes stored beside them.
struct SuiteHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    std::uint8_t colorType = 0;
    std::vector<ChunkRef> chunks;
    Bytes bytes;
};

SuiteHeader suiteHeader(const std::string& stem) {
    SuiteHeader header;
    header.bytes = readBytes(SUITE_DIR / (stem + ".png"));
    header.chunks = chunksOf(header.bytes);
    header.width = bigEndian32(header.bytes, IHDR_WIDTH_OFFSET);
    header.height = bigEndian32(header.bytes, IHDR_HEIGHT_OFFSET);
    // One byte each for bit depth and colour type, right after the four bytes of the height.
    header.bitDepth = header.bytes[IHDR_HEIGHT_OFFSET + 4];
    header.colorType = header.bytes[IHDR_HEIGHT_OFFSET + 5];
    return header;
}

TEST(PngSuiteInventory, HoldsEveryValidAndCorruptFile) {
    if (!fs::is_directory(SUITE_DIR)) {
        GTEST_SKIP() << missingData(SUITE_DIR);
    }
    const auto all = pngStems(SUITE_DIR, [](const std::string&) { return true; });
    // Counts the x files, and what remains must be the valid ones. A file lost from either group
    // fails here.
    const auto corrupt = std::count_if(all.begin(), all.end(), isCorruptSuiteFile);
    EXPECT_EQ(all.size() - static_cast<std::size_t>(corrupt), SUITE_VALID_FILES);
    EXPECT_EQ(static_cast<std::size_t>(corrupt), SUITE_CORRUPT_FILES);
}

class ValidSuiteFile : public testing::TestWithParam<std::string> {};

TEST_P(ValidSuiteFile, DecodesToItsDeclaredSize) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    const SuiteHeader header = suiteHeader(GetParam());
    const DecodedImage image = decodeSuite(GetParam());
    EXPECT_EQ(image.width, static_cast<int>(header.width));
    EXPECT_EQ(image.height, static_cast<int>(header.height));
    EXPECT_EQ(image.argb.size(), std::size_t{header.width} * header.height);
    // The sNN pictures are NN x NN pixels.
    if (GetParam().front() == 's' && std::isdigit(static_cast<unsigned char>(GetParam()[1]))) {
        // Takes the two digits after the s, so a stem such as s32n3p04 gives 32. This checks the
        // size against the name as well as against the header.
        const int side = std::stoi(GetParam().substr(1, 2));
        EXPECT_EQ(image.width, side);
        EXPECT_EQ(image.height, side);
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, ValidSuiteFile, testing::ValuesIn(validSuiteStems()), stemName);

bool hasOwnTransparency(const SuiteHeader& header) {
    // Of the five colour types just 4 and 6 have the bit of value 4 set, and these are the two
    // with an alpha channel. The others count when they bring a tRNS chunk.
    return (header.colorType & GREY_ALPHA) != 0 || findChunk(header.chunks, "tRNS").has_value();
}

class MaskedSuiteFile : public testing::TestWithParam<std::string> {};

// Pictures without alpha or tRNS are masked: nothing is half transparent, nothing opaque black.
TEST_P(MaskedSuiteFile, HasOnlyOpaqueColourAndTransparentBlack) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    // The loop refers to a member of a temporary image, which keeps the whole image alive until
    // the loop ends.
    for (std::uint32_t pixel : decodeSuite(GetParam()).argb) {
        ASSERT_TRUE(alphaOf(pixel) == 0 || alphaOf(pixel) == OPAQUE) << std::hex << pixel;
        // An opaque black pixel is one the mask should have made transparent.
        ASSERT_FALSE(alphaOf(pixel) == OPAQUE && rgbOf(pixel) == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, MaskedSuiteFile,
                         testing::ValuesIn(pngStems(SUITE_DIR,
                                                    [](const std::string& s) {
                                                        // The name is tested first, so the headers of the
                                                        // broken files are never read for this list.
                                                        return !isCorruptSuiteFile(s) &&
                                                               !hasOwnTransparency(suiteHeader(s));
                                                    })),
                         stemName);

class InterlacedTwin : public testing::TestWithParam<std::string> {};

TEST_P(InterlacedTwin, DecodesLikeTheNonInterlacedFile) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    std::string plain = GetParam();
    // The fourth letter of a name tells the layout, i for interlaced and n for not: basi2c08 is
    // compared with basn2c08.
    plain[3] = 'n';
    const DecodedImage interlaced = decodeSuite(GetParam());
    const DecodedImage progressive = decodeSuite(plain);
    EXPECT_EQ(interlaced.width, progressive.width);
    EXPECT_EQ(interlaced.height, progressive.height);
    EXPECT_EQ(interlaced.argb, progressive.argb);
}

INSTANTIATE_TEST_SUITE_P(PngSuite, InterlacedTwin,
                         testing::ValuesIn(pngStems(SUITE_DIR,
                                                    [](const std::string& s) {
                                                        std::string twin = s;
                                                        twin[3] = 'n';
                                                        // Keeps interlaced files whose plain twin is there
                                                        // as well, so both decodes in the test find their
                                                        // file. The stem needs at least four characters for
                                                        // this index.
                                                        return s[3] == 'i' &&
                                                               fs::exists(SUITE_DIR /
                                                                          (twin + ".png"));
                                                    })),
                         stemName);

// A group needs at least one stem. The first is the reference with which every member is compared.
struct SameGroup {
    std::string name;
    std::vector<std::string> stems;
};

// Files that differ only in storage (bit depth, zlib level, IDAT split) or in chunks the game
// ignores (bKGD, hIST, sPLT, PLTE in truecolour, tIME, text, sBIT).
const std::vector<SameGroup> SAME_PICTURE_GROUPS = {
    {"Rgb16AndRgb8WithTrns", {"tbbn2c16", "tbgn2c16", "tbrn2c08"}},
    {"PaletteTrnsWhateverTheBackground",
     {"tbbn3p08", "tbgn3p08", "tbwn3p08", "tbyn3p08", "tp1n3p08"}},
    {"SignificantBits8", {"cs3n2c16", "cs8n2c08", "cs8n3p08"}},
    {"SignificantBits5", {"cs5n2c08", "cs5n3p08"}},
    {"Grey16IdatSplit", {"basn0g16", "oi1n0g16", "oi2n0g16", "oi4n0g16", "oi9n0g16"}},
    {"Rgb16IdatSplitAndSuggestedPalettes",
     {"basn2c16", "oi1n2c16", "oi2n2c16", "oi4n2c16", "oi9n2c16", "pp0n2c16", "ps1n2c16",
      "ps2n2c16"}},
    {"Grey8SuggestedPalettes", {"basn0g08", "ps1n0g08", "ps2n0g08"}},
    {"ZlibLevels", {"z00n2c08", "z03n2c08", "z06n2c08", "z09n2c08"}},
    {"TimeAndText", {"cm0n0g04", "cm7n0g04", "cm9n0g04", "ct0n0g04", "ct1n0g04", "ctzn0g04"}},
    {"Histogram4", {"basn3p04", "ch1n3p04"}},
    {"Histogram8", {"basn3p08", "ch2n3p08"}},
    {"GreyAlpha8Backgrounds", {"basn4a08", "bgai4a08", "bgbn4a08"}},
    {"GreyAlpha16Backgrounds", {"basn4a16", "bgai4a16", "bggn4a16"}},
    {"Rgba8Backgrounds", {"basn6a08", "bgan6a08", "bgwn6a08"}},
    {"Rgba16Backgrounds", {"basn6a16", "bgan6a16", "bgyn6a16"}},
};

std::ostream& operator<<(std::ostream& out, const SameGroup& g) {
    return out << g.name;
}

class SamePicture : public testing::TestWithParam<SameGroup> {};

TEST_P(SamePicture, DecodesIdentically) {
    // The stems are written out above and not read from the folder, so MISSING never appears here
    // and the folder itself is checked.
    if (!fs::is_directory(SUITE_DIR)) {
        GTEST_SKIP() << missingData(SUITE_DIR);
    }
    const DecodedImage first = decodeSuite(GetParam().stems.front());
    for (const std::string& stem : GetParam().stems) {
        const DecodedImage other = decodeSuite(stem);
        EXPECT_EQ(other.width, first.width) << stem;
        EXPECT_EQ(other.height, first.height) << stem;
        EXPECT_EQ(other.argb, first.argb) << stem << " differs from " << GetParam().stems.front();
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, SamePicture, testing::ValuesIn(SAME_PICTURE_GROUPS),
                         [](const auto& info) { return info.param.name; });

constexpr int MAX_SAMPLE_8 = 255;

class TrnsSuiteFile : public testing::TestWithParam<std::string> {};

// Checks each pixel against the file's own PLTE/tRNS, read here from the raw chunks.
TEST_P(TrnsSuiteFile, KeepsTransparencyFromItsTrnsChunk) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    const SuiteHeader header = suiteHeader(GetParam());
    // The dereference relies on the list below, which takes in just those files that have a tRNS
    // chunk.
    const Bytes key = chunkData(header.bytes, *findChunk(header.chunks, "tRNS"));
    const std::vector<std::uint32_t> pixels = decodeSuite(GetParam()).argb;
    std::set<std::uint32_t> allowed;  // every ARGB value a pixel may decode to
    if (header.colorType == PALETTE) {
        const Bytes palette = chunkData(header.bytes, *findChunk(header.chunks, "PLTE"));
        for (std::size_t i = 0; i * 3 < palette.size(); ++i) {
            // A tRNS chunk may be shorter than the palette, and entries beyond its end are opaque.
            const std::uint32_t alpha = i < key.size() ? key[i] : OPAQUE;
            allowed.insert(argb(alpha, palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]));
        }
    }
    std::size_t transparent = 0;
    for (std::uint32_t pixel : pixels) {
        transparent += alphaOf(pixel) == 0 ? 1 : 0;
        if (header.colorType == PALETTE) {
            // A palette pixel passes if its colour and alpha together belong to some entry.
            // Comparing the two separately would miss an alpha taken from the wrong entry.
            ASSERT_EQ(allowed.count(pixel), 1U) << std::hex << pixel;
            continue;
        }
        ASSERT_TRUE(alphaOf(pixel) == 0 || alphaOf(pixel) == OPAQUE) << std::hex << pixel;
        // Grey keys are two bytes, RGB keys six; the colour's high byte comes first.
        const int scale = header.bitDepth >= 8 ? 1 : MAX_SAMPLE_8 / ((1 << header.bitDepth) - 1);
        const auto keyByte = [&](std::size_t channel) {
            // The key is stored as 16-bit values. A 16-bit picture is stripped to its high bytes,
            // so the key's high byte counts; at lower depths the value sits in the low byte.
            return header.bitDepth == 16 ? key[channel * 2] : key[channel * 2 + 1] * scale;
        };
        const std::uint32_t keyRgb = header.colorType == GREY
                                         ? argb(0, keyByte(0), keyByte(0), keyByte(0))
                                         : argb(0, keyByte(0), keyByte(1), keyByte(2));
        if (alphaOf(pixel) == 0) {
            // A pixel that matches the key loses its alpha but keeps its colour. It is not given
            // the average of its neighbours as under the mask.
            ASSERT_EQ(rgbOf(pixel), keyRgb) << std::hex << pixel;
        } else if (header.bitDepth < 16) {
            // At 16 bits an opaque pixel may share the key's high bytes; below, it may not.
            ASSERT_NE(rgbOf(pixel), keyRgb) << std::hex << pixel;
        }
    }
    // Without a single transparent pixel the checks above could pass and say nothing about the
    // key.
    EXPECT_GT(transparent, 0U);
}

INSTANTIATE_TEST_SUITE_P(
    PngSuite, TrnsSuiteFile,
    testing::ValuesIn(pngStems(SUITE_DIR,
                               [](const std::string& s) {
                                   return !isCorruptSuiteFile(s) &&
                                          findChunk(suiteHeader(s).chunks, "tRNS").has_value();
                               })),
    stemName);

class AlphaSuiteFile : public testing::TestWithParam<std::string> {};

TEST_P(AlphaSuiteFile, KeepsItsAlphaChannel) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    std::set<std::uint32_t> alphas;
    for (std::uint32_t pixel : decodeSuite(GetParam()).argb) {
        alphas.insert(alphaOf(pixel));
    }
    // Mask output would be 0 and 255 only; the suite's alpha pictures are ramps from 0 up.
    EXPECT_GT(alphas.size(), 2U);
    // A set is ordered, so its first element is the lowest alpha in the picture.
    EXPECT_EQ(*alphas.begin(), 0U);
}

INSTANTIATE_TEST_SUITE_P(PngSuite, AlphaSuiteFile,
                         testing::ValuesIn(pngStems(SUITE_DIR,
                                                    [](const std::string& s) {
                                                        // Reads the colour type from the name: basn4a08 has
                                                        // 4a at this place, for grey with alpha, and 6a
                                                        // stands for RGB with alpha.
                                                        return s.substr(4, 2) == "4a" ||
                                                               s.substr(4, 2) == "6a";
                                                    })),
                         stemName);

class CorruptSuiteFile : public testing::TestWithParam<std::string> {};

TEST_P(CorruptSuiteFile, IsRefusedNamingTheFile) {
    SKIP_IF_MISSING(GetParam(), SUITE_DIR);
    try {
        decodeSuite(GetParam());
        // Reached when nothing was thrown. An exception other than PngError is not caught here and
        // fails the test as well.
        ADD_FAILURE() << GetParam() << " was accepted";
    } catch (const PngError& error) {
        EXPECT_TRUE(contains(error.what(), GetParam() + ".png")) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(PngSuite, CorruptSuiteFile,
                         testing::ValuesIn(pngStems(SUITE_DIR, isCorruptSuiteFile)), stemName);

TEST(PngSuiteDamage, DamagedTrnsIsAnErrorNotASilentlyMaskedPicture) {
    if (!fs::is_directory(SUITE_DIR)) {
        GTEST_SKIP() << missingData(SUITE_DIR);
    }
    Bytes png = readBytes(SUITE_DIR / "tp1n3p08.png");
    const std::optional<ChunkRef> trnsChunk = findChunk(chunksOf(png), "tRNS");
    ASSERT_TRUE(trnsChunk.has_value());
    // Flips a bit in the first data byte and leaves the stored CRC as it was. By default libpng
    // warns about an ancillary chunk with a wrong CRC and drops it. The picture would then count
    // as one without transparency and have its black pixels masked, with no sign of an error.
    png[trnsChunk->at + LENGTH_SIZE + TYPE_SIZE] ^= 0x01;
    EXPECT_TRUE(contains(refusal(png), "tRNS: CRC"));
}

TEST(PngSuiteDamage, EveryPrefixOfAnInterlacedFileIsRefused) {
    if (!fs::is_directory(SUITE_DIR)) {
        GTEST_SKIP() << missingData(SUITE_DIR);
    }
    const Bytes png = readBytes(SUITE_DIR / "basi2c08.png");
    ASSERT_NO_THROW(decode(png));
    // An interlaced picture is sent in several passes, so a short prefix may already hold pixels
    // from all over the image. It must be refused all the same.
    for (std::size_t length = 1; length < png.size(); ++length) {
        EXPECT_THROW(decode(Bytes(png.begin(), png.begin() + length)), PngError) << length;
    }
}

TEST(PngSuiteDamage, ImageDataDamagedUnderAValidCrcIsRefused) {
    if (!fs::is_directory(SUITE_DIR)) {
        GTEST_SKIP() << missingData(SUITE_DIR);
    }
    // z00 stores its pixels uncompressed, so every byte of its image data can be damaged.
    const Bytes original = readBytes(SUITE_DIR / "z00n2c08.png");
    const ChunkRef idat = *findChunk(chunksOf(original), "IDAT");
    for (std::size_t i = 0; i < idat.length; ++i) {
        // Starts from the undamaged bytes each time, so exactly one byte is wrong in each round
        // and the message can name it.
        Bytes png = original;
        png[idat.at + LENGTH_SIZE + TYPE_SIZE + i] ^= 0xFF;
        // Makes the chunk's CRC match the damage, so the refusal has to come from the zlib header,
        // the block structure, the filter byte or the checksum. Without it each round would stop
        // at the CRC.
        refreshCrc(png, idat);
        EXPECT_THROW(decode(png), PngError) << "byte " << i;
    }
}

// The stem of the one file that may be accepted. The test compares the name and then expects a
// single pixel.
const std::string EMPTY_ANCILLARY_CHUNKS = "empty_ancillary_chunks";
// Far more than a 1 x 1 picture needs; buffering a 2 GiB chunk would blow through it.
constexpr long CRASHER_MEMORY_LIMIT_KIB = 256L * 1024;

class CrasherFile : public testing::TestWithParam<std::string> {};

// libpng's fuzz finds: each must be refused cleanly, without buffering its huge chunks. The one
// valid picture among them (many broken ancillary chunks around a good 1 x 1 image) may decode.
TEST_P(CrasherFile, IsRefusedWithoutCrashingOrHoarding) {
    SKIP_IF_MISSING(GetParam(), CRASHERS_DIR);
    // Taken before the decode, so that the limit applies to what this file adds and not to what
    // the earlier tests used.
    const long memoryBefore = peakMemoryKib();
    try {
        const DecodedImage image =
            PngDecoder::decodeFile((CRASHERS_DIR / (GetParam() + ".png")).string());
        // Runs when the decode succeeded, which just the file named above may do. Every other file
        // has to end in the handler below, with its name in the reason.
        EXPECT_EQ(GetParam(), EMPTY_ANCILLARY_CHUNKS) << "a broken file was accepted";
        EXPECT_EQ(image.argb.size(), std::size_t{1});
    } catch (const PngError& error) {
        EXPECT_TRUE(contains(error.what(), GetParam())) << error.what();
    }
    // Checked on both paths, since a file that is refused properly may still have made the decoder
    // reserve memory for a huge chunk first.
    EXPECT_LT(peakMemoryKib() - memoryBefore, CRASHER_MEMORY_LIMIT_KIB);
}

INSTANTIATE_TEST_SUITE_P(LibpngCrashers, CrasherFile,
                         testing::ValuesIn(pngStems(CRASHERS_DIR,
                                                    [](const std::string&) { return true; })),
                         stemName);

}  // namespace

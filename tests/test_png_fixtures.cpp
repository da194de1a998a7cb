// The PNG files kept in tests/fixtures/: hostile pictures and every finding of the fuzzer
// (scripts/fuzz.sh). Each one is decoded from its file and from memory; both ways must agree and
// end in a picture or a PngError, never in a crash or another exception.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/pictures/png_decoder.h"
#include "tests/decode_outcome.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> fixtures() {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(FIXTURE_DIR)) {
        if (entry.path().extension() == ".png") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFixtures, DecodeTheSameFromFileAndMemoryWithoutCrashing) {
    const std::vector<fs::path> paths = fixtures();
    ASSERT_FALSE(paths.empty()) << "no fixtures in " << FIXTURE_DIR;
    for (const fs::path& path : paths) {
        SCOPED_TRACE(path.filename().string());
        const std::vector<std::uint8_t> bytes = bytesOf(path);
        const DecodeOutcome fromFile =
            attemptDecode([&] { return PngDecoder::decodeFile(path.string()); });
        const DecodeOutcome fromMemory =
            attemptDecode([&] { return PngDecoder::decodeBuffer(bytes.data(), bytes.size()); });
        ASSERT_EQ(fromFile.image.has_value(), fromMemory.image.has_value())
            << fromFile.refusal << " / " << fromMemory.refusal;
        if (fromFile.image) {
            EXPECT_EQ(fromFile.image->width, fromMemory.image->width);
            EXPECT_EQ(fromFile.image->height, fromMemory.image->height);
            EXPECT_EQ(fromFile.image->argb, fromMemory.image->argb);
        } else {
            EXPECT_NE(fromFile.refusal.find(path.string()), std::string::npos)
                << "the refusal does not name the file: " << fromFile.refusal;
        }
    }
}

// Fixtures whose outcome is known exactly.
struct Expected {
    const char* file;
    const char* refusalMentions;
};

constexpr Expected EXPECTED[] = {
    // 157 bytes that declare 1.6 GB of pixels: refused from the header.
    {"declares_20000x20000.png", "width, 20000 pixels, is over the limit"},
    // The eight bytes of the signature and nothing else.
    {"signature_only.png", "the file is truncated: it holds only the signature"},
};

TEST(PngFixtures, KnownFixturesAreRefusedForTheirReason) {
    for (const Expected& expected : EXPECTED) {
        SCOPED_TRACE(expected.file);
        const fs::path path = fs::path(FIXTURE_DIR) / expected.file;
        ASSERT_TRUE(fs::exists(path));
        const DecodeOutcome outcome =
            attemptDecode([&] { return PngDecoder::decodeFile(path.string()); });
        ASSERT_FALSE(outcome.image.has_value());
        EXPECT_NE(outcome.refusal.find(expected.refusalMentions), std::string::npos)
            << outcome.refusal;
    }
}

}  // namespace

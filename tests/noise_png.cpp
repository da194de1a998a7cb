/*
 * Generates pseudo-random rows and passes each through zlib straight into the file, so memory use
 * depends on one row and one output buffer, not on the height. ImageDataWriter sits between the
 * row loop and the chunk writer: it cuts the compressed stream into IDAT chunks wherever its
 * buffer fills, regardless of row ends. It must be finished before IEND is written.
 */
#include "tests/noise_png.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "tests/png_writer.h"

namespace {

constexpr std::uint8_t BIT_DEPTH = 1;
constexpr std::uint8_t GREY = 0;
constexpr std::uint8_t NO_FILTER = 0;
constexpr int PIXELS_PER_BYTE = 8;
constexpr std::size_t IDAT_BYTES = std::size_t{1} << 16;
// Fast, and noise does not compress anyway.
constexpr int ZLIB_LEVEL = 1;
// Must not be zero: the shifts and XORs below would then yield zero for ever.
constexpr std::uint32_t NOISE_SEED = 2463534242U;

// Deflates rows into IDAT chunks as its output buffer fills.
class ImageDataWriter {
   public:
    explicit ImageDataWriter(PngFileWriter& chunks) : chunks_(chunks), buffer_(IDAT_BYTES) {
        if (deflateInit(&stream_, ZLIB_LEVEL) != Z_OK) throw std::runtime_error("deflateInit");
        aim();
    }
    ~ImageDataWriter() { deflateEnd(&stream_); }
    // zlib's internal state points back at stream_, so a copy could not work and would free that
    // state twice.
    ImageDataWriter(const ImageDataWriter&) = delete;
    ImageDataWriter& operator=(const ImageDataWriter&) = delete;

    void add(const std::vector<std::uint8_t>& row) { run(row.data(), row.size(), Z_NO_FLUSH); }
    void finish() { run(nullptr, 0, Z_FINISH); }

   private:
    void aim() {
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<uInt>(buffer_.size());
    }

    void emit() {
        // What deflate left unused is subtracted, so the final chunk can be shorter than the
        // buffer.
        chunks_.write("IDAT", buffer_.data(), buffer_.size() - stream_.avail_out);
        aim();
    }

    void run(const std::uint8_t* data, std::size_t size, int flush) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        for (;;) {
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_END) {
                emit();
                return;
            }
            // Z_BUF_ERROR only means that no progress was possible, as when the previous call used
            // up the input and exactly filled the buffer.
            if (status != Z_OK && status != Z_BUF_ERROR) throw std::runtime_error("deflate");
            // A full buffer may hide more pending output, so it is emptied and deflate called
            // again even with no input left. Z_FINISH leaves only through Z_STREAM_END.
            if (stream_.avail_out == 0) {
                emit();
            } else if (stream_.avail_in == 0 && flush == Z_NO_FLUSH) {
                return;
            }
        }
    }

    PngFileWriter& chunks_;
    std::vector<std::uint8_t> buffer_;
    z_stream stream_{};
};

}  // namespace

void writeNoisePng(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height) {
    PngFileWriter chunks(path);
    const Bytes header = ihdrData(width, height, BIT_DEPTH, GREY);
    chunks.write("IHDR", header.data(), header.size());

    // Rounds up to whole bytes: 9 pixels take 2 bytes, 20000 take 2500.
    const std::size_t rowBytes = (std::size_t{width} + PIXELS_PER_BYTE - 1) / PIXELS_PER_BYTE;
    std::vector<std::uint8_t> row(1 + rowBytes, 0);
    row[0] = NO_FILTER;
    std::uint32_t noise = NOISE_SEED;
    ImageDataWriter imageData(chunks);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Index 0 is the filter byte. With 2500 bytes a row, 1 to 1250 get noise and the rest keep
        // their initial zero; the noise runs on from row to row.
        for (std::size_t i = 1; i <= rowBytes / 2; ++i) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            row[i] = static_cast<std::uint8_t>(noise);
        }
        imageData.add(row);
    }
    imageData.finish();
    chunks.write("IEND", nullptr, 0);
}

#include "platform/pictures/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr int OUTPUT_CHANNELS = 4;  // R, G, B, A after libpng's transformations
constexpr int OUTPUT_BIT_DEPTH = 8;
constexpr std::uint8_t OPAQUE = 0xFF;
constexpr std::uint8_t TRANSPARENT = 0x00;
constexpr int ALPHA_SHIFT = 24;
constexpr int RED_SHIFT = 16;
constexpr int GREEN_SHIFT = 8;
constexpr std::uint32_t CHANNEL_MASK = 0xFF;
constexpr std::uint32_t RGB_MASK = 0x00FFFFFF;
constexpr std::uint32_t TRANSPARENT_BLACK = 0;

// Ancillary chunks are never used; these limits only keep hostile files from hoarding memory.
constexpr png_uint_32 MAX_CACHED_CHUNKS = 64;
constexpr png_alloc_size_t MAX_CHUNK_BYTES = png_alloc_size_t{4} * 1024 * 1024;
// For png_set_keep_unknown_chunks, a negative count means every chunk but IHDR, PLTE, tRNS,
// IDAT and IEND.
constexpr int ALL_BUT_ESSENTIAL_CHUNKS = -1;

constexpr std::size_t MESSAGE_CAPACITY = 256;

constexpr const char* TRUNCATED = "the file is truncated: it ends before the picture is complete";

// Everything libpng's callbacks and the setjmp frame touch. Plain data only: a longjmp can
// abandon it halfway without skipping a destructor.
struct PngSession {
    // The bytes come either from memory (data, size) or from an open file.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;
    std::size_t offset = 0;  // bytes consumed so far, the signature included
    bool fileFault = false;  // the file could not be read, as opposed to holding a bad picture

    png_structp png = nullptr;
    png_infop info = nullptr;

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool masked = false;
    int passes = 1;
    std::uint8_t* pixels = nullptr;  // caller's buffer, width * height RGBA quadruples

    char error[MESSAGE_CAPACITY] = {};
    char warnings[MESSAGE_CAPACITY] = {};  // all warnings so far, "; "-separated, cut when full
    char scratch[MESSAGE_CAPACITY] = {};   // our own png_error texts are formatted here
};

void copyMessage(char (&target)[MESSAGE_CAPACITY], const char* message) {
    std::snprintf(target, MESSAGE_CAPACITY, "%s", message != nullptr ? message : "");
}

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    copyMessage(session->error, message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp png, png_const_charp message) {
    auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
    const std::size_t used = std::strlen(session->warnings);
    std::snprintf(session->warnings + used, MESSAGE_CAPACITY - used, "%s%s", used > 0 ? "; " : "",
                  message != nullptr ? message : "");
}

void readFromBuffer(png_structp png, png_bytep out, std::size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > session->size - session->offset) {
        png_error(png, TRUNCATED);
    }
    std::memcpy(out, session->data + session->offset, length);
    session->offset += length;
}

std::string errnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// Reads only what libpng asks for, so a picture refused from its header costs no more than the
// header, however large the file.
void readFromFile(png_structp png, png_bytep out, std::size_t length) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    if (length > PngDecoder::MAX_FILE_BYTES - session->offset) {
        session->fileFault = true;
        png_error(png, "the file is larger than any picture the game accepts");
    }
    const std::size_t got = std::fread(out, 1, length, session->file);
    session->offset += got;
    if (got == length) {
        return;
    }
    if (std::ferror(session->file) == 0) {
        png_error(png, TRUNCATED);
    }
    session->fileFault = true;
    {
        // Gone before the jump, which skips every destructor.
        const std::string reason = errnoText(errno);
        std::snprintf(session->scratch, MESSAGE_CAPACITY, "cannot read the file: %s",
                      reason.c_str());
    }
    png_error(png, session->scratch);
}

// May longjmp. Reads the header, refuses oversized pictures and sets up the transformations
// that turn every colour type and bit depth into 8-bit RGBA.
void readHeader(PngSession* session) {
    png_structp png = session->png;
    png_infop info = session->info;

    png_set_sig_bytes(png, static_cast<int>(SIGNATURE_BYTES));
    // By default a damaged ancillary chunk is dropped with a warning, which would silently
    // turn a picture with a damaged tRNS into a masked one.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Only the essential chunks matter. Skipping the rest (their CRC is still checked) means no
    // ancillary chunk is ever buffered or inflated: libpng 1.6.39 zero-fills a buffer of the
    // declared length, 2 GiB for a hostile tEXt, even after warning that it is too large.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, ALL_BUT_ESSENTIAL_CHUNKS);
    png_set_chunk_cache_max(png, MAX_CACHED_CHUNKS);
    png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);

    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    // The one check of the sides, before anything is allocated for the pixels; libpng's own
    // limit (a million pixels a side) only refuses what no encoder writes.
    const auto maxSide = static_cast<png_uint_32>(PngDecoder::MAX_SIDE);
    if (width > maxSide || height > maxSide) {
        const bool wide = width > maxSide;
        std::snprintf(session->scratch, MESSAGE_CAPACITY,
                      "the picture's %s, %u pixels, is over the limit of %d",
                      wide ? "width" : "height", static_cast<unsigned>(wide ? width : height),
                      PngDecoder::MAX_SIDE);
        png_error(png, session->scratch);
    }
    const std::uint64_t decodedBytes = std::uint64_t{width} * height * OUTPUT_CHANNELS;
    if (decodedBytes > PngDecoder::MAX_DECODED_BYTES) {
        std::snprintf(session->scratch, MESSAGE_CAPACITY,
                      "the picture is %u x %u pixels, more than the %llu MiB allowed",
                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned long long>(PngDecoder::MAX_DECODED_BYTES >> 20));
        png_error(png, session->scratch);
    }

    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    session->masked = (colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency;

    png_set_strip_16(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) {
        png_set_tRNS_to_alpha(png);
    }
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, OPAQUE, PNG_FILLER_AFTER);
    session->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (png_get_channels(png, info) != OUTPUT_CHANNELS ||
        png_get_bit_depth(png, info) != OUTPUT_BIT_DEPTH ||
        png_get_rowbytes(png, info) != std::size_t{width} * OUTPUT_CHANNELS) {
        png_error(png, "libpng did not produce 8-bit RGBA rows for this picture");
    }
    session->width = width;
    session->height = height;
}

// May longjmp. Fills session->pixels, every row once per pass (an interlaced picture is read
// passes times), then reads to IEND so damage after the image data is noticed too.
void readImage(PngSession* session) {
    const std::size_t rowBytes = std::size_t{session->width} * OUTPUT_CHANNELS;
    for (int pass = 0; pass < session->passes; ++pass) {
        for (png_uint_32 y = 0; y < session->height; ++y) {
            png_read_row(session->png, session->pixels + y * rowBytes, nullptr);
        }
    }
    png_read_end(session->png, session->info);
}

enum class Stage { HEADER, IMAGE };

// The only frame libpng jumps back to. Its locals are plain values, and all state lives in
// *session, so nothing is left half-destroyed when libpng gives up.
bool runStage(PngSession* session, Stage stage) {
    if (setjmp(png_jmpbuf(session->png)) != 0) {
        return false;
    }
    if (stage == Stage::HEADER) {
        readHeader(session);
    } else {
        readImage(session);
    }
    return true;
}

class ReadStruct {
   public:
    ReadStruct(PngSession* session, png_rw_ptr read) : session_(session) {
        session->png =
            png_create_read_struct(PNG_LIBPNG_VER_STRING, session, onPngError, onPngWarning);
        if (session->png == nullptr) {
            throw PngError("cannot start the PNG reader (out of memory?)");
        }
        session->info = png_create_info_struct(session->png);
        if (session->info == nullptr) {
            png_destroy_read_struct(&session->png, nullptr, nullptr);
            throw PngError("cannot start the PNG reader (out of memory?)");
        }
        png_set_read_fn(session->png, session, read);
    }
    ~ReadStruct() { png_destroy_read_struct(&session_->png, &session_->info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;

   private:
    PngSession* session_;
};

[[noreturn]] void throwFailure(const PngSession& session) {
    std::string reason = session.fileFault ? "" : "cannot decode PNG: ";
    reason += session.error[0] != '\0' ? session.error : "unknown libpng failure";
    if (session.warnings[0] != '\0') {
        reason += " (libpng warned: ";
        reason += session.warnings;
        reason += ")";
    }
    throw PngError(reason);
}

std::uint32_t packArgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return (std::uint32_t{a} << ALPHA_SHIFT) | (std::uint32_t{r} << RED_SHIFT) |
           (std::uint32_t{g} << GREEN_SHIFT) | std::uint32_t{b};
}

// libpng wrote RGBA bytes into the storage of `argb`; repack each element in place.
void rgbaBytesToArgb(std::vector<std::uint32_t>& argb) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(argb.data());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = bytes + i * OUTPUT_CHANNELS;
        argb[i] = packArgb(p[0], p[1], p[2], p[3]);
    }
}

std::uint8_t alphaOf(std::uint32_t argb) {
    return static_cast<std::uint8_t>(argb >> ALPHA_SHIFT);
}

// Black pixels become transparent and take the rounded average colour of their non-black
// 8-neighbours, so smooth scaling blends towards the neighbours instead of towards black.
void applyMask(DecodedImage& image) {
    std::vector<std::uint32_t>& px = image.argb;
    for (std::uint32_t& p : px) {
        p = (p & RGB_MASK) == 0 ? TRANSPARENT_BLACK : p;
    }
    const int w = image.width;
    const int h = image.height;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& target = px[static_cast<std::size_t>(y) * w + x];
            if (alphaOf(target) != TRANSPARENT) {
                continue;
            }
            unsigned sumR = 0;
            unsigned sumG = 0;
            unsigned sumB = 0;
            unsigned count = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    // Already-masked pixels are transparent, so they never feed an average.
                    const std::uint32_t n = px[static_cast<std::size_t>(ny) * w + nx];
                    if (alphaOf(n) == TRANSPARENT) {
                        continue;
                    }
                    sumR += (n >> RED_SHIFT) & CHANNEL_MASK;
                    sumG += (n >> GREEN_SHIFT) & CHANNEL_MASK;
                    sumB += n & CHANNEL_MASK;
                    ++count;
                }
            }
            if (count > 0) {
                target =
                    packArgb(static_cast<std::uint8_t>((sumR + count / 2) / count),
                             static_cast<std::uint8_t>((sumG + count / 2) / count),
                             static_cast<std::uint8_t>((sumB + count / 2) / count), TRANSPARENT);
            }
        }
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Refuses what cannot be a PNG before libpng starts. `size` bytes are at hand: the whole input,
// or at least one byte more than the signature when there is more.
void checkStart(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        throw PngError("cannot decode PNG: there are no bytes to decode (empty file?)");
    }
    const std::size_t compared = size < SIGNATURE_BYTES ? size : SIGNATURE_BYTES;
    if (png_sig_cmp(data, 0, compared) != 0) {
        throw PngError("cannot decode PNG: this is not a PNG file (wrong signature)");
    }
    if (size <= SIGNATURE_BYTES) {
        throw PngError("cannot decode PNG: the file is truncated: it holds only the signature");
    }
}

// The session's source is set and its signature consumed.
DecodedImage decodeSession(PngSession* session, png_rw_ptr read) {
    ReadStruct readStruct(session, read);
    if (!runStage(session, Stage::HEADER)) {
        throwFailure(*session);
    }
    DecodedImage image;
    image.width = static_cast<int>(session->width);
    image.height = static_cast<int>(session->height);
    image.argb.resize(std::size_t{session->width} * session->height);
    // Each 32-bit element holds exactly one RGBA quadruple, so libpng can write rows straight
    // into the result and the repacking happens in place.
    static_assert(sizeof(std::uint32_t) == OUTPUT_CHANNELS);
    session->pixels = reinterpret_cast<std::uint8_t*>(image.argb.data());
    if (!runStage(session, Stage::IMAGE)) {
        throwFailure(*session);
    }

    rgbaBytesToArgb(image.argb);
    if (session->masked) {
        applyMask(image);
    }
    return image;
}

DecodedImage decodeOpenFile(std::FILE* file) {
    // One byte past the signature tells a bare signature from the start of a picture.
    std::array<std::uint8_t, SIGNATURE_BYTES + 1> start{};
    const std::size_t got = std::fread(start.data(), 1, start.size(), file);
    if (std::ferror(file) != 0) {
        const int code = errno;
        throw PngError("cannot read the file: " + errnoText(code));
    }
    if (got == 0) {
        throw PngError("the file is empty");
    }
    checkStart(start.data(), got);
    // One byte of push-back is always granted.
    std::ungetc(start[SIGNATURE_BYTES], file);
    PngSession session;
    session.file = file;
    session.offset = SIGNATURE_BYTES;
    return decodeSession(&session, readFromFile);
}

}  // namespace

DecodedImage PngDecoder::decodeBuffer(const std::uint8_t* data, std::size_t size) {
    checkStart(data, size);
    PngSession session;
    session.data = data;
    session.size = size;
    session.offset = SIGNATURE_BYTES;
    return decodeSession(&session, readFromBuffer);
}

DecodedImage PngDecoder::decodeFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        const int code = errno;
        throw PngError(path + ": cannot open the file: " + errnoText(code));
    }
    try {
        return decodeOpenFile(file.get());
    } catch (const PngError& error) {
        throw PngError(path + ": " + error.what());
    }
}

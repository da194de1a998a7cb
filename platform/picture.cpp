/*
 * Keeps a picture's pixels in memory beside an owned drawable form and a flag telling whether that
 * form is out of date. Painting runs through lock, write and unlock, and the flag is raised at
 * unlock. Loading decodes a PNG and prepares the result for drawing before returning it.
 */
#include "platform/picture.h"

#include "platform/graphics.h"
#include "platform/png_decoder.h"

Picture::Picture(int width, int height, std::vector<std::uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {
    // The signs are tested first because the casts would hide them: -1 by -1 wraps round to a
    // product of 1 and would match a single pixel.
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::logic_error("picture pixels do not match its size");
    }
}

Picture Picture::load(const std::string& path) {
    try {
        DecodedImage image = PngDecoder::decodeFile(path);
        Picture picture(image.width, image.height, std::move(image.argb));
        // A house first drawn in play would cost its frame a copy of the whole picture.
        Graphics::prepare(picture);
        return picture;
    } catch (const PngError& error) {
        // Only the decoder's error is translated; others, such as the constructor's logic_error,
        // pass through unchanged.
        throw PictureError(error.what());
    }
}

Picture Picture::blank(int width, int height) {
    return Picture(width, height,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

void Picture::setHandle(float x, float y) {
    handleX_ = x;
    handleY_ = y;
}

void Picture::lock() { locked_ = true; }

void Picture::clear(std::uint32_t argb) {
    if (!locked_) throw std::logic_error("picture cleared while not locked");
    std::fill(pixels_.begin(), pixels_.end(), argb);
}

void Picture::writePixel(int x, int y, std::uint32_t argb) {
    if (!locked_) throw std::logic_error("pixel written while the picture is not locked");
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") written outside a " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " picture");
    }
    // Rows lie one after another: in a picture 10 wide, pixel (3, 2) is at 2 * 10 + 3 = 23.
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
}

void Picture::unlock() {
    locked_ = false;
    // Raised once for the whole painting, however many pixels were written.
    textureStale_ = true;
}

std::uint32_t Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel read outside the picture");
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Picture::setSmooth(bool smooth) {
    smooth_ = smooth;
    texture_.reset();  // the filter is part of the drawable form
    textureStale_ = true;
}

void Picture::setTexture(PictureTexture* texture) const {
    // Takes ownership and frees the earlier texture through its deleter. The new one counts as
    // stale until markTextureFresh is called.
    texture_.reset(texture);
    textureStale_ = true;
}

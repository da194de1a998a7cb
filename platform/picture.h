#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A picture file that could not be used; the message names the file and the reason.
class PictureError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

struct PictureTexture;  // the drawable form, made by the display when the picture is first drawn
struct PictureTextureDeleter {
    void operator()(PictureTexture* texture) const;
};

// A picture with one frame: 32-bit ARGB pixels (0xAARRGGBB) kept in memory, and a handle, the
// point placed at the drawing position and turned about. Pictures can be made before a window
// exists; they become drawable when first drawn, or at once when loaded while a window is open.
class Picture {
   public:
    Picture() = default;
    Picture(int width, int height, std::vector<std::uint32_t> argb);

    // Loads a PNG file and makes it drawable on the open display; throws PictureError naming
    // the file.
    static Picture load(const std::string& path);

    // A fully transparent picture to paint into.
    static Picture blank(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    float handleX() const { return handleX_; }
    float handleY() const { return handleY_; }
    void setHandle(float x, float y);

    // Painting: lock, write, unlock; the next drawing shows the new pixels. A write outside the
    // picture or while it is not locked is a programming error and throws std::logic_error.
    void lock();
    void clear(std::uint32_t argb);
    void writePixel(int x, int y, std::uint32_t argb);
    void unlock();

    std::uint32_t pixel(int x, int y) const;
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // Smooth pictures are filtered bilinearly when scaled or turned; the font is not.
    bool smooth() const { return smooth_; }
    void setSmooth(bool smooth);

    // The drawable form, kept by the display; changed pixels make it stale.
    PictureTexture* texture() const { return texture_.get(); }
    void setTexture(PictureTexture* texture) const;
    bool textureStale() const { return textureStale_; }
    void markTextureFresh() const { textureStale_ = false; }

   private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    float handleX_ = 0;
    float handleY_ = 0;
    bool smooth_ = true;
    bool locked_ = false;
    mutable std::unique_ptr<PictureTexture, PictureTextureDeleter> texture_;
    mutable bool textureStale_ = true;
};

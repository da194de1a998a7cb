#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A picture file that could not be used; the message names the file and the reason.
class PictureError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// A picture with one frame: 32-bit ARGB pixels (0xAARRGGBB) kept in memory, and a handle, the
// point placed at the drawing position and turned about. Pictures can be made before a window
// exists.
class Picture {
   public:
    Picture() = default;
    Picture(int width, int height, std::vector<std::uint32_t> argb);
    // A copy is a picture of its own, drawn from its own pixels.
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    // Moving leaves an empty picture behind.
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    ~Picture() = default;

    // Loads a PNG file, drawable at once on the open window; throws PictureError naming the file.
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

    const std::vector<std::uint32_t>& pixels() const { return pixels_; }

    // Smooth pictures are filtered bilinearly when scaled or turned; the font is not.
    bool smooth() const { return smooth_; }
    void setSmooth(bool smooth);

    // No pixel lets anything under it show through, so drawing needs no blending.
    bool opaque() const { return opaque_; }

   private:
    friend class TextureCache;  // keeps each picture's drawable form on the open display

    static std::uint64_t newId();
    void pixelsChanged();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    float handleX_ = 0;
    float handleY_ = 0;
    bool smooth_ = true;
    bool locked_ = false;
    bool opaque_ = false;
    std::uint64_t id_ = newId();
    std::uint64_t revision_ = 0;  // counts changes of pixels or filtering
};

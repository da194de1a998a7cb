/*
 * Holds a picture's pixels with an id and a revision that tell one drawable state from another:
 * the revision rises when pixels are taken in, when painting is unlocked and when the filter is
 * set. A copy gets an id of its own, while a move carries id and revision along. Opacity is worked
 * out when pixels are taken in or unlocked, so between lock and unlock it still describes the
 * earlier pixels.
 */
#include "platform/pictures/picture.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uint32_t ALPHA_MASK = 0xff000000;
}  // namespace

Picture::Picture(int width, int height, std::vector<std::uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {
    // A width or height of zero is accepted, provided there are no pixels.
    if (width < 0 || height < 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::logic_error("picture pixels do not match its size");
    }
    pixelsChanged();
}

// id_ and revision_ are absent from the list, so their initialisers give the copy a new id and
// revision 0. opaque_ is copied, which spares a scan of the same pixels.
Picture::Picture(const Picture& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      handleX_(other.handleX_),
      handleY_(other.handleY_),
      smooth_(other.smooth_),
      locked_(other.locked_),
      opaque_(other.opaque_) {}

Picture& Picture::operator=(const Picture& other) {
    // The copy is complete before anything here changes, so a failed allocation leaves this
    // picture as it was.
    if (this != &other) *this = Picture(other);
    return *this;
}

Picture::Picture(Picture&& other) noexcept {
    *this = std::move(other);
}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this == &other) return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::exchange(other.pixels_, {});
    handleX_ = std::exchange(other.handleX_, 0.0f);
    handleY_ = std::exchange(other.handleY_, 0.0f);
    smooth_ = std::exchange(other.smooth_, true);
    locked_ = std::exchange(other.locked_, false);
    opaque_ = std::exchange(other.opaque_, false);
    // The emptied source gets a new id; if it kept the old one, two pictures would share an id
    // once it was filled again.
    id_ = std::exchange(other.id_, newId());
    revision_ = std::exchange(other.revision_, 0);
    return *this;
}

std::uint64_t Picture::newId() {
    static std::uint64_t lastId = 0;
    return ++lastId;
}

Picture Picture::blank(int width, int height) {
    return Picture(width, height,
                   std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0));
}

void Picture::setHandle(float x, float y) {
    handleX_ = x;
    handleY_ = y;
}

void Picture::lock() {
    locked_ = true;
}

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
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb;
}

void Picture::unlock() {
    locked_ = false;
    pixelsChanged();
}

void Picture::setSmooth(bool smooth) {
    smooth_ = smooth;
    ++revision_;  // the filter is part of the drawable form
}

void Picture::pixelsChanged() {
    // all_of is true for an empty range, so without the first test a picture with no pixels would
    // count as opaque. A single pixel with alpha 0xfe makes the result false.
    opaque_ = !pixels_.empty() && std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) {
        return (p & ALPHA_MASK) == ALPHA_MASK;
    });
    ++revision_;
}

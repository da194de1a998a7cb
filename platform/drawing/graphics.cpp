/*
 * Keeps one drawing state for the whole program and turns each drawing call into a call on the
 * current display. The setters only store values; colour, opacity and rotation are read when
 * something is drawn, so a change affects later drawings only. Text is drawn as cells of a single
 * picture that holds every glyph.
 */
#include "platform/drawing/graphics.h"

#include <algorithm>
#include <memory>

#include "platform/display/display.h"
#include "platform/drawing/font8x16.h"

namespace {

constexpr std::uint32_t FONT_INK = 0xffffffff;  // white, so the drawing colour tints it

struct DrawingState {
    int red = 255, green = 255, blue = 255;
    float alpha = 1.0f;
    float rotation = 0.0f;
};

// Made at the first call, so it is ready even for code that runs during static initialisation.
DrawingState& state() {
    static DrawingState drawing;
    return drawing;
}

// The opacity as the byte the display multiplies with: clamped, then truncated.
std::uint8_t alphaByte(float alpha) {
    // An opacity of 0.5 gives 127.5 and so 127. The clamp must come before the cast, because
    // converting a float outside the byte's range is undefined.
    return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
}

// The colour casts lose nothing, since setColor has already clamped each part to 0 to 255.
DrawTint currentTint() {
    const DrawingState& s = state();
    return {static_cast<std::uint8_t>(s.red), static_cast<std::uint8_t>(s.green),
            static_cast<std::uint8_t>(s.blue), alphaByte(s.alpha)};
}

// All glyphs side by side in one picture, white on transparent.
Picture makeFontPicture() {
    // 96 glyphs of 8 pixels make a strip 768 wide and 16 high.
    Picture font = Picture::blank(FONT_GLYPH_COUNT * FONT_GLYPH_WIDTH, FONT_GLYPH_HEIGHT);
    font.setSmooth(false);  // glyph pixels are never smoothed
    font.lock();
    for (int glyph = 0; glyph < FONT_GLYPH_COUNT; ++glyph) {
        for (int row = 0; row < FONT_GLYPH_HEIGHT; ++row) {
            for (int column = 0; column < FONT_GLYPH_WIDTH; ++column) {
                if (FONT8X16[glyph][row][column] == '#') {
                    font.writePixel(glyph * FONT_GLYPH_WIDTH + column, row, FONT_INK);
                }
            }
        }
    }
    font.unlock();
    return font;
}

// Built once, when the first printable character is drawn, and kept until the program ends.
const Picture& fontPicture() {
    static const Picture font = makeFontPicture();
    return font;
}

}  // namespace

void Graphics::openWindow(const std::string& title, int width, int height) {
    Display::open(title, width, height);
}

void Graphics::closeWindow() {
    Display::close();
}

void Graphics::setIcon(const Picture& icon) {
    // With no current display this does nothing; clearing, drawing and flipping behave the same
    // way.
    if (Display* d = Display::current()) d->setIcon(icon);
}

void Graphics::setColor(int red, int green, int blue) {
    DrawingState& s = state();
    s.red = std::clamp(red, 0, 255);
    s.green = std::clamp(green, 0, 255);
    s.blue = std::clamp(blue, 0, 255);
}

int Graphics::colorRed() {
    return state().red;
}
int Graphics::colorGreen() {
    return state().green;
}
int Graphics::colorBlue() {
    return state().blue;
}

void Graphics::setAlpha(float alpha) {
    state().alpha = alpha;
}
float Graphics::alpha() {
    return state().alpha;
}

void Graphics::setRotation(float degrees) {
    state().rotation = degrees;
}
float Graphics::rotation() {
    return state().rotation;
}

void Graphics::cls() {
    if (Display* d = Display::current()) d->clear();
}

void Graphics::drawImage(const Picture& picture, float x, float y) {
    Display* d = Display::current();
    if (!d) return;
    // The handle is subtracted here and passed on as the turning centre, so the turn is about (x,
    // y) itself. With x = 100 and a handle at 16, the left edge is at 84 and the centre back at
    // 100.
    const DrawRect target{x - picture.handleX(), y - picture.handleY(),
                          static_cast<float>(picture.width()),
                          static_cast<float>(picture.height())};
    d->draw(picture, target, state().rotation, picture.handleX(), picture.handleY(), currentTint());
}

void Graphics::drawImageRect(const Picture& picture, int x, int y, int width, int height) {
    Display* d = Display::current();
    if (!d) return;
    const DrawRect target{static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)};
    // The handle and the stored rotation are ignored here, but colour and opacity still apply.
    d->draw(picture, target, 0.0, 0.0f, 0.0f, currentTint());
}

void Graphics::drawText(std::string_view text, int x, int y) {
    Display* d = Display::current();
    if (!d) return;
    const DrawTint tint = currentTint();
    int cellX = x;
    for (const char c : text) {
        // Without the unsigned step, a char above 127 could turn negative. Each byte of a
        // multi-byte UTF-8 character is above 127 and is skipped.
        const int code = static_cast<unsigned char>(c);
        if (code < FONT_FIRST_CODE || code > FONT_LAST_CODE) continue;
        // 'A' is code 65, so its cell starts at (65 - 32) * 8 = 264.
        d->drawCell(fontPicture(), (code - FONT_FIRST_CODE) * FONT_GLYPH_WIDTH, 0, FONT_GLYPH_WIDTH,
                    FONT_GLYPH_HEIGHT, cellX, y, tint);
        cellX += FONT_GLYPH_WIDTH;
    }
}

void Graphics::flip() {
    if (Display* d = Display::current()) d->present();
}

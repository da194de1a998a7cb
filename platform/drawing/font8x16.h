#pragma once

#include <array>

// The game's built-in lettering: one 8 x 16 glyph for each character code 32 to 127.
// Each glyph is 16 rows of 8 characters, '#' for a lit pixel and '.' for an empty one.
constexpr int FONT_FIRST_CODE = 32;
constexpr int FONT_LAST_CODE = 127;
constexpr int FONT_GLYPH_WIDTH = 8;
constexpr int FONT_GLYPH_HEIGHT = 16;
constexpr int FONT_GLYPH_COUNT = FONT_LAST_CODE - FONT_FIRST_CODE + 1;

using FontGlyph = std::array<const char*, FONT_GLYPH_HEIGHT>;

extern const std::array<FontGlyph, FONT_GLYPH_COUNT> FONT8X16;

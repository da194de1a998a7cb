#pragma once

#include "platform/display/display.h"

// Which of colour and opacity a drawing modulates: bit 0 colour, bit 1 opacity.
constexpr int MODULATION_KINDS = 4;
constexpr int MODULATES_COLOUR = 1;
constexpr int MODULATES_OPACITY = 2;

// Neither colour nor opacity: the picture as it is.
constexpr DrawTint PLAIN_TINT{255, 255, 255, 255};

inline int modulationOf(DrawTint tint) {
    const bool colour = tint.red != 255 || tint.green != 255 || tint.blue != 255;
    return (colour ? MODULATES_COLOUR : 0) | (tint.alpha != 255 ? MODULATES_OPACITY : 0);
}

inline bool modulatesOpacity(int modulation) {
    return (modulation & MODULATES_OPACITY) != 0;
}

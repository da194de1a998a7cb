#pragma once

#include "platform/display.h"

// Which of colour and opacity a drawing modulates. Software blits are set up anew whenever that
// changes for a surface (and SDL allocates then), so each kind of drawing keeps its own texture.
constexpr int MODULATION_KINDS = 4;

// Neither colour nor opacity: the picture as it is.
constexpr DrawTint PLAIN_TINT{255, 255, 255, 255};

inline int modulationOf(DrawTint tint) {
    const bool colour = tint.red != 255 || tint.green != 255 || tint.blue != 255;
    return (colour ? 1 : 0) | (tint.alpha != 255 ? 2 : 0);
}

#pragma once

#include "platform/platform.h"

// The player's sleigh at the top of the window. It never moves (the street scrolls under it);
// each press of Space drops a present from its sack.
class TSleigh {
   public:
    Picture image;
    int x = 300;
    int y = 0;
    // Where presents leave the sleigh, from its top-left corner.
    int throw_x = 130;
    int throw_y = 120;

    TSleigh();

    // At most one present per step, however often Space went down since the last step.
    void update();
    void draw() const;
};

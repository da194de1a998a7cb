#pragma once

#include "platform/drawing/graphics.h"

// Keeps the parts of the drawing state that one piece of drawing changes, and puts back what it
// found when it goes out of scope. The rotation is kept in whole degrees, as the kinds that turn
// their pictures remember it. Inline, and told what to keep, so that guarding a snowflake costs
// no more calls than remembering its rotation by hand.
class DrawingStateGuard {
   public:
    enum Part : unsigned { COLOUR = 1u << 0, OPACITY = 1u << 1, ROTATION = 1u << 2 };

    explicit DrawingStateGuard(unsigned parts) : parts_(parts) {
        if (parts_ & COLOUR) {
            red_ = Graphics::colorRed();
            green_ = Graphics::colorGreen();
            blue_ = Graphics::colorBlue();
        }
        if (parts_ & OPACITY) alpha_ = Graphics::alpha();
        if (parts_ & ROTATION) rotation_ = static_cast<int>(Graphics::rotation());
    }

    ~DrawingStateGuard() {
        if (parts_ & OPACITY) Graphics::setAlpha(alpha_);
        if (parts_ & ROTATION) Graphics::setRotation(static_cast<float>(rotation_));
        if (parts_ & COLOUR) Graphics::setColor(red_, green_, blue_);
    }

    DrawingStateGuard(const DrawingStateGuard&) = delete;
    DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

   private:
    unsigned parts_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    float alpha_ = 0.0f;
    int rotation_ = 0;
};

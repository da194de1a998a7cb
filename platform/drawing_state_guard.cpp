/*
 * Reads the whole drawing state when constructed and writes it back when destroyed; a rotation of
 * 12.7 comes back as 12.
 */
#include "platform/drawing_state_guard.h"

#include "platform/graphics.h"

DrawingStateGuard::DrawingStateGuard()
    : red_(Graphics::colorRed()),
      green_(Graphics::colorGreen()),
      blue_(Graphics::colorBlue()),
      alpha_(Graphics::alpha()),
      rotation_(static_cast<int>(Graphics::rotation())) {}

DrawingStateGuard::~DrawingStateGuard() {
    Graphics::setAlpha(alpha_);
    Graphics::setRotation(static_cast<float>(rotation_));
    Graphics::setColor(red_, green_, blue_);
}

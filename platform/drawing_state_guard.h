#pragma once

// Keeps the drawing state (colour, opacity, rotation) for one piece of drawing that changes it,
// and puts back what it found when it goes out of scope. The rotation is kept in whole degrees,
// as the kinds that turn their pictures remember it.
class DrawingStateGuard {
   public:
    DrawingStateGuard();
    ~DrawingStateGuard();
    DrawingStateGuard(const DrawingStateGuard&) = delete;
    DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

   private:
    int red_;
    int green_;
    int blue_;
    float alpha_;
    int rotation_;
};

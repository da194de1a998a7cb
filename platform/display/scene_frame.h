#pragma once

#include <SDL.h>

#include "platform/display/scene_box.h"
#include "platform/display/scene_scaler.h"

// The scene's own frame, for SDL's software renderer in a window that is not of the scene's size:
// the scene is drawn at its own size into a surface in the window's pixel format, and each frame
// is scaled once into the window's framebuffer, whose rest is the letterbox.
class SceneFrame {
   public:
    // Throws DisplayError when SDL cannot make the surface or its renderer.
    SceneFrame(int width, int height, Uint32 format);
    ~SceneFrame();
    SceneFrame(const SceneFrame&) = delete;
    SceneFrame& operator=(const SceneFrame&) = delete;

    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // The frame as drawn so far, scaled into its box in framebuffer, and the letterbox around it
    // where the framebuffer does not hold it yet.
    void showIn(SDL_Surface* framebuffer);
    // The window's size changed: SDL makes its framebuffer anew, at times at the same address.
    void forgetLetterbox() { letterboxIn_ = {}; }

   private:
    // The framebuffer the bars were painted in: a framebuffer keeps its pixels from frame to
    // frame, and only the box is written again.
    struct Painted {
        const void* pixels = nullptr;
        int w = 0, h = 0;
        bool operator==(const Painted&) const = default;
    };

    void scaleInto(SDL_Surface* framebuffer, const SceneBox& box);
    // Only the bars: the box is written whole by the scaling.
    static void fillLetterbox(SDL_Surface* framebuffer, const SceneBox& box);
    static bool cornersHoldLetterbox(SDL_Surface* framebuffer, const SceneBox& box);
    // The letterbox's colour as a pixel of framebuffer.
    static Uint32 letterboxIn(SDL_Surface* framebuffer);

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    SceneScaler scaler_;
    Painted letterboxIn_;
};

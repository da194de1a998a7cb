#pragma once

#include <array>

#include "platform/platform.h"
#include "scene/scene.h"
#include "world/house.h"

// A present dropped from the sleigh. It falls under a constant pull and keeps its place on the
// screen while the street scrolls away under it, until it lands in a chimney or falls out.
class TPresent {
   public:
    static constexpr int IMAGECOUNT = 3;

    // How a present leaves the game.
    static constexpr int MISSED = 0;
    static constexpr int GOOD_CHIMNEY = 1;
    static constexpr int BAD_CHIMNEY = 2;

    static std::array<Picture, IMAGECOUNT> presentImages;
    static ObjectList<TPresent> presentList;

    int imagenr;
    int x;  // top-left corner of the picture
    int y;
    // Cancels the scroll, so the present stays under the sleigh.
    float xspeed = static_cast<float>(THouse::SCROLL_PER_STEP);
    float yspeed = 0.0f;

    TPresent(int x, int y);

    static void init();
    static void Create(int x, int y);
    static void updateAll();
    static void scrollAll();
    static void drawAll();
    static void releaseAll();

    void update();
    void scroll();
    void draw() const;
    // Posts the message for how the present ended, then takes it out of the game.
    void remove(int kind);

    bool isInChimneyOf(const THouse& house) const;

   private:
    // The pull, in pixels per step per step. Positions are whole pixels, so the fraction is lost
    // at every step: a dropped present hangs for five steps before it starts to fall.
    static constexpr float GRAVITY = 0.1962f;
    static constexpr int BOTTOM_LIMIT = Scene::HEIGHT;
    // The chimney test is centred for a 50-pixel-wide present and opens 10 pixels either side
    // of the chimney's top.
    static constexpr int HALF_WIDTH = 25;
    static constexpr int CHIMNEY_DEPTH = 10;
};

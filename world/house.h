#pragma once

#include <array>

#include "platform/platform.h"
#include "scene/scene.h"

// A house of the street that scrolls from right to left under the sleigh. Its chimney is the
// target for presents; one house in five has bad kids and is marked by argue markers.
class THouse {
   public:
    static constexpr int IMAGECOUNT = 4;
    // The street's scroll, which the argue markers follow and a falling present cancels.
    static constexpr int SCROLL_PER_STEP = 5;
    // However long the game runs, the street holds no more houses than this.
    static constexpr std::size_t MAX_HOUSES = 5;
    static constexpr int MARKERS_PER_BAD_HOUSE = 3;

    static std::array<Picture, IMAGECOUNT> houseImages;
    static ObjectList<THouse> houseList;

    int imagenr;
    int x;
    int y;
    // Every house picture has its chimney opening at the same place.
    int chimneyX = 195;
    int chimneyY = 16;
    int chimneywidth = 83;
    int badkids;

    // A new house at the right edge of the window; a house with bad kids gets its markers.
    THouse();

    static void init();
    static void updateAll();
    static void scrollAll();
    static void drawAll();
    static void releaseAll();

    void update();
    void scroll();
    void draw() const;

   private:
    static constexpr int ENTRY_X = Scene::WIDTH;  // the right edge of the window
    static constexpr int LOWEST_TOP = 250;
    static constexpr int HIGHEST_TOP = 420;
    static constexpr int BAD_KIDS_ONE_IN = 5;
    // A new house enters when the last one has moved this far in: every 101 steps in play.
    static constexpr int NEXT_HOUSE_X = 500;
    static constexpr int LEAVE_X = -300;

    static bool needsNewHouse();
};

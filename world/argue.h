#pragma once

#include <array>

#include "platform/platform.h"

class THouse;

// One of the three argue markers of a house with bad kids: a small picture that rises, spins and
// fades around the house, and reappears at a new place near it. The player's only clue that a
// chimney will cost time.
class TArgue {
   public:
    static constexpr int IMAGECOUNT = 3;

    static std::array<Picture, IMAGECOUNT> argueImages;
    static ObjectList<TArgue> argueList;

    int imagenr;
    THouse* house;
    int x;  // centre of the picture
    int y;
    int rotation = 0;  // 0 to 355 degrees in steps of 5
    float alpha;

    explicit TArgue(THouse& house);

    static void init();
    static void Create(THouse& house);
    static void updateAll();
    static void scrollAll();
    static void drawAll();
    static void releaseAll();
    // Markers leave the game with their house.
    static void removeMarkersOf(const THouse& house);

    void update();
    void scroll();
    void draw() const;

   private:
    // Markers appear in this square, measured from the house's top-left corner.
    static constexpr int NEAREST_OFFSET = 50;
    static constexpr int FARTHEST_OFFSET = 300;
    static constexpr int RISE_PER_STEP = 3;
    static constexpr int SPIN_PER_STEP = 5;
    static constexpr int FULL_TURN = 360;
    static constexpr float FADE_PER_STEP = 0.01f;

    void placeNearHouse();
};

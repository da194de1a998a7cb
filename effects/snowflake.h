#pragma once

#include "platform/platform.h"
#include "scene/scene.h"

// One flake of the snowfall over the whole scene. Each flake has a picture of its own, painted
// at creation from a random size and number of arms; it falls, sways and turns. The snowfall
// keeps itself at about 50 flakes and is not scrolled with the street.
class TSnowflake {
   public:
    static constexpr int FLAKE_COUNT = 50;

    static ObjectList<TSnowflake> snowflakeList;

    Picture image;
    float x = 0;
    float y = 0;
    int siny = 0;      // phase of the sway, degrees
    int rotation = 0;  // degrees, one more every step, never wrapped

    static void init();
    // 0 for x asks for a random position; 0 for y is the top edge.
    static void Create(int x, int y);
    static void updateAll();
    static void drawAll();
    static void releaseAll();

    // Paints white arms with side branches on transparent, and a black dot in the centre.
    void makeflake(int size);
    void update();
    void draw() const;
    void remove();

   private:
    static constexpr int MIN_SIZE = 10;
    static constexpr int MAX_SIZE = 25;
    static constexpr int MIN_ARMS = 5;
    static constexpr int MAX_ARMS = 8;
    static constexpr int BRANCH_EVERY = 5;  // side branches grow at every fifth pixel of an arm
    static constexpr int BRANCH_ANGLE = 30;
    // The first flakes spread over the window.
    static constexpr int FIRST_FALL_DEPTH = Scene::HEIGHT;
    static constexpr float FALL_PER_STEP = 1.0f;
    // A flake goes once it is this far below the window, more than the largest flake is tall, so
    // none vanishes in sight.
    static constexpr int BELOW_WINDOW = 30;
    static constexpr float BOTTOM_LIMIT = Scene::HEIGHT + BELOW_WINDOW;
    static constexpr std::uint32_t TRANSPARENT = 0x00000000;
    static constexpr std::uint32_t CENTRE_DOT = 0xff000000;
    static constexpr std::uint32_t ARM = 0xffffffff;
};

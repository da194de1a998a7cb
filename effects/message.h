#pragma once

#include <string>

#include "platform/platform.h"

// A short coloured text that shows up at a point, rises, drifts left with the street and fades:
// the intro texts, the time a present won or lost, the game-over texts.
class TMessage {
   public:
    static ObjectList<TMessage> messageList;

    std::string text;
    int red, green, blue;
    float alpha = START_ALPHA;  // drawn opacity is this, but at most 1
    int x, y;

    TMessage(std::string text, int red, int green, int blue, int x, int y);

    static void Create(std::string text, int red, int green, int blue, int x, int y);
    static void updateAll();
    static void scrollAll();
    static void drawAll();
    static void releaseAll();

    void update();
    void scroll();
    void draw() const;

   private:
    // Fully opaque for 100 updates, then fading over the next 100.
    static constexpr float START_ALPHA = 2.0f;
    static constexpr float FADE_PER_STEP = 0.01f;
    static constexpr int RISE_PER_STEP = 1;
    static constexpr int DRIFT_PER_STEP = 2;  // slower than the street
    static constexpr int TOP_LIMIT = -20;
};

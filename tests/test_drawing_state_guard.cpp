#include <gtest/gtest.h>

#include "platform/drawing_state_guard.h"
#include "platform/graphics.h"

namespace {

struct State {
    int red, green, blue;
    float alpha;
    float rotation;
};

void set(const State& s) {
    Graphics::setColor(s.red, s.green, s.blue);
    Graphics::setAlpha(s.alpha);
    Graphics::setRotation(s.rotation);
}

void expectState(const State& s) {
    EXPECT_EQ(Graphics::colorRed(), s.red);
    EXPECT_EQ(Graphics::colorGreen(), s.green);
    EXPECT_EQ(Graphics::colorBlue(), s.blue);
    EXPECT_EQ(Graphics::alpha(), s.alpha);
    EXPECT_EQ(Graphics::rotation(), s.rotation);
}

const State SCREEN_STATE = {255, 255, 255, 1.0f, 0.0f};

class DrawingStateGuardTest : public ::testing::Test {
   protected:
    void TearDown() override { set(SCREEN_STATE); }
};

TEST_F(DrawingStateGuardTest, PutsBackColourOpacityAndRotationAfterTheDrawing) {
    const State found = {10, 20, 30, 0.75f, 12.0f};
    set(found);
    {
        const DrawingStateGuard kept;
        set({200, 100, 50, 0.25f, 45.0f});
        expectState({200, 100, 50, 0.25f, 45.0f});
    }
    expectState(found);
}

TEST_F(DrawingStateGuardTest, KeepsTheRotationInWholeDegrees) {
    set({1, 2, 3, 0.5f, 12.7f});
    { const DrawingStateGuard kept; }
    expectState({1, 2, 3, 0.5f, 12.0f});
    set({1, 2, 3, 0.5f, -2.9f});
    { const DrawingStateGuard kept; }
    expectState({1, 2, 3, 0.5f, -2.0f});
}

TEST_F(DrawingStateGuardTest, NestedGuardsEachPutBackWhatTheyFound) {
    set(SCREEN_STATE);
    {
        const DrawingStateGuard outer;
        const State between = {0, 255, 0, 0.5f, 90.0f};
        set(between);
        {
            const DrawingStateGuard inner;
            set({255, 0, 0, 0.1f, 180.0f});
        }
        expectState(between);
    }
    expectState(SCREEN_STATE);
}

}  // namespace

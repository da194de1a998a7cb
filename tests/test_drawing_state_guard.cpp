/*
 * Checks that a guard object puts back the parts of Graphics' drawing state it was told to keep
 * when its scope ends, and leaves the others as drawn. Tests set a known state, open an inner
 * block holding a guard, change the state there and compare after the closing brace. The drawing
 * state is shared by the whole program, so the fixture's TearDown sets it again for whatever test
 * runs next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/drawing_state_guard.h"
#include "platform/drawing/graphics.h"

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
// FOUND and DRAWN differ in each field, so a part put back by mistake shows. The rotations are
// whole degrees because a guard drops the fraction.
const State FOUND = {10, 20, 30, 0.75f, 12.0f};
const State DRAWN = {200, 100, 50, 0.25f, 45.0f};

// Which parts a guard keeps, and the state after the drawing: the kept parts as found, the rest
// as the drawing left them.
struct KeptCase {
    const char* name;
    unsigned parts;
    State after;
};

// Leaves the state as the game screen sets it.
class DrawingStateGuardTest : public ::testing::Test {
   protected:
    void TearDown() override { set(SCREEN_STATE); }
};

class DrawingStateGuardPartsTest : public DrawingStateGuardTest,
                                   public ::testing::WithParamInterface<KeptCase> {};

TEST_P(DrawingStateGuardPartsTest, PutsBackWhatItKeepsAndLeavesTheRest) {
    set(FOUND);
    {
        // The guard needs a name: an unnamed temporary would end on this line, before the drawing.
        const DrawingStateGuard kept(GetParam().parts);
        set(DRAWN);
        expectState(DRAWN);
    }
    expectState(GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, DrawingStateGuardPartsTest,
    ::testing::Values(KeptCase{"Colour", DrawingStateGuard::COLOUR, {10, 20, 30, 0.25f, 45.0f}},
                      KeptCase{"Opacity", DrawingStateGuard::OPACITY, {200, 100, 50, 0.75f, 45.0f}},
                      KeptCase{
                          "Rotation", DrawingStateGuard::ROTATION, {200, 100, 50, 0.25f, 12.0f}},
                      KeptCase{"All",
                               DrawingStateGuard::COLOUR | DrawingStateGuard::OPACITY |
                                   DrawingStateGuard::ROTATION,
                               FOUND}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST_F(DrawingStateGuardTest, KeepsTheRotationInWholeDegrees) {
    struct Turn {
        float found, putBack;
    };
    // The fraction is cut towards zero, so -2.9 comes back as -2, where rounding down would give
    // -3.
    for (const Turn turn : {Turn{12.7f, 12.0f}, Turn{-2.9f, -2.0f}}) {
        Graphics::setRotation(turn.found);
        { const DrawingStateGuard kept(DrawingStateGuard::ROTATION); }
        EXPECT_EQ(Graphics::rotation(), turn.putBack) << turn.found;
    }
}

TEST_F(DrawingStateGuardTest, NestedGuardsEachPutBackWhatTheyFound) {
    set(SCREEN_STATE);
    {
        const DrawingStateGuard outer(DrawingStateGuard::ROTATION | DrawingStateGuard::OPACITY);
        Graphics::setRotation(90.0f);
        Graphics::setAlpha(0.5f);
        {
            const DrawingStateGuard inner(DrawingStateGuard::ROTATION);
            Graphics::setRotation(180.0f);
        }
        // The inner guard restores the 90 it found, not the outer guard's 0.
        EXPECT_EQ(Graphics::rotation(), 90.0f);
        EXPECT_EQ(Graphics::alpha(), 0.5f);
    }
    expectState(SCREEN_STATE);
}

}  // namespace

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/keys/keyboard.h"

namespace {

constexpr int KEY_A = 'a';

// Presses and releases a key, as a quick tap arrives between two game steps.
void tap(Keyboard& keyboard, int code) {
    keyboard.keyPressed(code, false);
    keyboard.keyReleased(code);
}

TEST(KeyboardTest, HeldWhileDownUntilReleased) {
    Keyboard keyboard;
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
    keyboard.keyPressed(KEY_SPACE, false);
    EXPECT_TRUE(keyboard.isDown(KEY_SPACE));
    EXPECT_FALSE(keyboard.isDown(KEY_ESCAPE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
    EXPECT_TRUE(keyboard.isDown(KEY_SPACE));  // asking for presses does not release
    keyboard.keyReleased(KEY_SPACE);
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
}

TEST(KeyboardTest, CountsEveryPressSinceLastAskedThenStartsAgain) {
    Keyboard keyboard;
    tap(keyboard, KEY_SPACE);
    tap(keyboard, KEY_SPACE);
    tap(keyboard, KEY_SPACE);
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));  // the presses outlive the release
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 3);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 0);
    tap(keyboard, KEY_SPACE);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
}

TEST(KeyboardTest, KeysAreCountedSeparately) {
    Keyboard keyboard;
    tap(keyboard, KEY_SPACE);
    tap(keyboard, KEY_ESCAPE);
    tap(keyboard, KEY_ESCAPE);
    keyboard.keyPressed(KEY_A, false);

    EXPECT_EQ(keyboard.takePresses(KEY_ESCAPE), 2);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);  // asking for escape left space alone
    keyboard.keyReleased(KEY_SPACE);
    EXPECT_TRUE(keyboard.isDown(KEY_A));
    EXPECT_EQ(keyboard.takePresses(KEY_A), 1);
}

TEST(KeyboardTest, AutoRepeatKeepsTheKeyDownButIsNoPress) {
    Keyboard keyboard;
    keyboard.keyPressed(KEY_SPACE, false);
    for (int i = 0; i < 10; ++i) keyboard.keyPressed(KEY_SPACE, true);
    EXPECT_TRUE(keyboard.isDown(KEY_SPACE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
    keyboard.keyPressed(KEY_SPACE, true);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 0);
}

TEST(KeyboardTest, UnknownCodesAreIgnored) {
    Keyboard keyboard;
    for (const int code : {-1, Keyboard::KEY_CODES, 0x40000050 /* a cursor key */}) {
        keyboard.keyPressed(code, false);
        EXPECT_FALSE(keyboard.isDown(code)) << code;
        EXPECT_EQ(keyboard.takePresses(code), 0) << code;
        keyboard.keyReleased(code);
    }
    // The edges of the known range work.
    for (const int code : {0, Keyboard::KEY_CODES - 1}) {
        keyboard.keyPressed(code, false);
        EXPECT_TRUE(keyboard.isDown(code)) << code;
        EXPECT_EQ(keyboard.takePresses(code), 1) << code;
    }
}

// Losing and regaining the window's focus both release every key and discard pending presses,
// so a key let go in another window is not stuck down and no stale press fires.
struct FocusCase {
    const char* name;
    std::vector<bool> focusEvents;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardFocusTest : public ::testing::TestWithParam<FocusCase> {};

TEST_P(KeyboardFocusTest, FocusChangeReleasesAllAndDiscardsPresses) {
    Keyboard keyboard;
    keyboard.keyPressed(KEY_SPACE, false);
    keyboard.keyPressed(KEY_A, false);
    tap(keyboard, KEY_ESCAPE);

    for (const bool focused : GetParam().focusEvents) keyboard.focusChanged(focused);

    for (const int code : {KEY_SPACE, KEY_A, KEY_ESCAPE}) {
        EXPECT_FALSE(keyboard.isDown(code)) << code;
        EXPECT_EQ(keyboard.takePresses(code), 0) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardFocusTest,
                         ::testing::Values(FocusCase{"Lost", {false}},
                                           FocusCase{"Regained", {true}},
                                           FocusCase{"LostThenRegained", {false, true}}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) {
                             return info.param.name;
                         });

TEST(KeyboardTest, NoKeyCountsWhileUnfocused) {
    Keyboard keyboard;
    keyboard.focusChanged(false);
    keyboard.keyPressed(KEY_SPACE, false);
    keyboard.keyPressed(KEY_ESCAPE, true);
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
    EXPECT_FALSE(keyboard.isDown(KEY_ESCAPE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 0);

    keyboard.keyPressed(KEY_SPACE, false);
    keyboard.focusChanged(true);
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 0);  // nothing from the unfocused time leaks in

    tap(keyboard, KEY_SPACE);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);  // back in focus, keys count again
}

// A key pressed in another window and still held when the focus arrives: X repeats it into the
// game as fresh presses, which must not drop presents until the key has been let go.
TEST(KeyboardTest, AKeyHeldOnArrivalCountsOnlyAfterItsRelease) {
    Keyboard keyboard;
    keyboard.focusChanged(false);
    keyboard.focusChanged(true);
    keyboard.heldOnArrival(KEY_SPACE);

    for (int repeat = 0; repeat < 3; ++repeat) keyboard.keyPressed(KEY_SPACE, false);
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 0);
    tap(keyboard, KEY_ESCAPE);  // other keys are not held back
    EXPECT_EQ(keyboard.takePresses(KEY_ESCAPE), 1);

    keyboard.keyReleased(KEY_SPACE);
    keyboard.keyPressed(KEY_SPACE, false);
    EXPECT_TRUE(keyboard.isDown(KEY_SPACE));
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
}

TEST(KeyboardTest, TheNextFocusChangeForgetsKeysHeldOnArrival) {
    Keyboard keyboard;
    keyboard.heldOnArrival(KEY_SPACE);
    keyboard.focusChanged(false);
    keyboard.focusChanged(true);  // let go meanwhile: the window system reports nothing held
    keyboard.keyPressed(KEY_SPACE, false);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
}

// SDL drops the release of a key it never saw go down (no auto-repeat reached the game): the
// window system then reports the key up, and the next press counts.
TEST(KeyboardTest, AKeyHeldOnArrivalIsFreedWhenNoLongerHeld) {
    Keyboard keyboard;
    keyboard.heldOnArrival(KEY_SPACE);
    keyboard.heldOnArrival(KEY_ESCAPE);
    ASSERT_TRUE(keyboard.waitingForRelease());

    keyboard.releaseArrivalsNotHeld({KEY_ESCAPE});
    EXPECT_TRUE(keyboard.waitingForRelease());
    keyboard.keyPressed(KEY_SPACE, false);
    keyboard.keyPressed(KEY_ESCAPE, false);  // X repeating it
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
    EXPECT_EQ(keyboard.takePresses(KEY_ESCAPE), 0);  // still held since before the focus came

    keyboard.releaseArrivalsNotHeld({});
    EXPECT_FALSE(keyboard.waitingForRelease());
    keyboard.keyPressed(KEY_ESCAPE, false);
    EXPECT_EQ(keyboard.takePresses(KEY_ESCAPE), 1);
}

TEST(KeyboardTest, UnknownCodesHeldOnArrivalAreIgnored) {
    Keyboard keyboard;
    keyboard.heldOnArrival(-1);
    keyboard.heldOnArrival(Keyboard::KEY_CODES);
    tap(keyboard, KEY_SPACE);
    EXPECT_EQ(keyboard.takePresses(KEY_SPACE), 1);
}

}  // namespace

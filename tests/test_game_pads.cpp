// Game pads as a player plugs them in and presses them: SDL's virtual pads, whose events reach a
// window of SDL's dummy video driver as a real pad's reach the game's window.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/keys/virtual_pad.h"
#include "platform/testing.h"
#include "tests/harness.h"
#include "world/present.h"

namespace {

using Button = VirtualPad::Button;

constexpr int WINDOW_WIDTH = 64;
constexpr int WINDOW_HEIGHT = 48;

// The pads of one case, by the order they were plugged in; an unplugged one stays empty.
class Pads {
   public:
    void plug() { pads_.push_back(std::make_unique<VirtualPad>()); }
    void unplug(std::size_t pad) { pads_.at(pad).reset(); }
    void press(std::size_t pad, Button button) { pads_.at(pad)->press(button); }
    void release(std::size_t pad, Button button) { pads_.at(pad)->release(button); }
    void tap(std::size_t pad, Button button) {
        press(pad, button);
        release(pad, button);
    }

   private:
    std::vector<std::unique_ptr<VirtualPad>> pads_;
};

// The events so far reach the keyboard, as between two steps of the game.
void handled() {
    Input::pumpEvents();
}

class GamePadTest : public ::testing::Test {
   protected:
    void SetUp() override {
        PlatformTesting::useDummyVideo(true);
        PlatformTesting::useTarget(PlatformTesting::Target::WINDOW);
        Input::reset();
    }
    void TearDown() override {
        Display::close();
        Input::reset();
        PlatformTesting::useDummyVideo(false);
    }
};

// What the player does with pads and keys, and then what the game hears of Space and Escape.
struct PadCase {
    const char* name;
    int padsBeforeTheStart;
    std::function<void(Pads&)> play;
    int spacePresses;
    bool spaceHeld;
    bool escapeHeld;
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class GamePadCaseTest : public GamePadTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(GamePadCaseTest, ButtonsAreTheGamesKeys) {
    const PadCase& c = GetParam();
    Pads pads;
    for (int pad = 0; pad < c.padsBeforeTheStart; ++pad) pads.plug();
    Display::open("pads", WINDOW_WIDTH, WINDOW_HEIGHT);
    handled();

    c.play(pads);

    EXPECT_EQ(Input::keyHits(KEY_SPACE), c.spacePresses);
    EXPECT_EQ(Input::keyDown(KEY_SPACE), c.spaceHeld);
    EXPECT_EQ(Input::keyDown(KEY_ESCAPE), c.escapeHeld);
    handled();
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 0) << "a held button repeated, or a press was told twice";
}

const PadCase PAD_CASES[] = {
    // The south face button is Space: one press, one present.
    {"SouthTapped", 0,
     [](Pads& p) {
         p.plug();
         p.tap(0, Button::SOUTH);
     },
     1, false, false},
    {"SouthHeld", 0,
     [](Pads& p) {
         p.plug();
         p.press(0, Button::SOUTH);
         handled();
         handled();
     },
     1, true, false},
    {"SouthTappedTwiceBetweenTwoSteps", 0,
     [](Pads& p) {
         p.plug();
         p.tap(0, Button::SOUTH);
         p.tap(0, Button::SOUTH);
     },
     2, false, false},
    // Back is Escape held, which ends the game; Start does nothing.
    {"BackHeld", 0,
     [](Pads& p) {
         p.plug();
         p.press(0, Button::BACK);
     },
     0, false, true},
    {"BackTapped", 0,
     [](Pads& p) {
         p.plug();
         p.tap(0, Button::BACK);
     },
     0, false, false},
    {"StartHeld", 0,
     [](Pads& p) {
         p.plug();
         p.press(0, Button::START);
     },
     0, false, false},
    // Plugged in before the start or during play, a pad plays at once.
    {"PluggedBeforeTheStart", 1, [](Pads& p) { p.tap(0, Button::SOUTH); }, 1, false, false},
    {"PluggedBeforeAndDuringPlay", 1,
     [](Pads& p) {
         p.plug();
         p.tap(0, Button::SOUTH);
         p.tap(1, Button::SOUTH);
     },
     2, false, false},
    // Unplugged, a pad lets go of what it held; the keyboard and the other pads play on.
    {"UnpluggedHoldingBackAndSouth", 0,
     [](Pads& p) {
         p.plug();
         p.press(0, Button::BACK);
         p.press(0, Button::SOUTH);
         handled();
         p.unplug(0);
     },
     1, false, false},
    {"KeyboardAfterTheLastPadLeft", 0,
     [](Pads& p) {
         p.plug();
         handled();
         p.unplug(0);
         handled();
         PlatformTesting::keyboard().keyPressed(KEY_SPACE, false);
     },
     1, true, false},
    {"TheOtherPadAfterOneLeft", 2,
     [](Pads& p) {
         p.press(0, Button::BACK);
         handled();
         p.unplug(0);
         p.press(1, Button::SOUTH);
     },
     1, true, false},
    // Two pads both play; a key is held while any pad or the keyboard holds it.
    {"TwoPadsTapped", 2,
     [](Pads& p) {
         p.tap(0, Button::SOUTH);
         p.tap(1, Button::SOUTH);
     },
     2, false, false},
    {"OnePadHoldsWhileTheOtherTaps", 2,
     [](Pads& p) {
         p.press(0, Button::SOUTH);
         p.tap(1, Button::SOUTH);
     },
     2, true, false},
    {"BothHeldThenBothReleased", 2,
     [](Pads& p) {
         p.press(0, Button::BACK);
         p.press(1, Button::BACK);
         p.release(1, Button::BACK);
         handled();
         EXPECT_TRUE(Input::keyDown(KEY_ESCAPE)) << "the first pad still holds Back";
         p.release(0, Button::BACK);
     },
     0, false, false},
    {"KeyboardHoldsEscapeWhileBackIsTapped", 1,
     [](Pads& p) {
         PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false);
         p.tap(0, Button::BACK);
     },
     0, false, true},
    {"PadHoldsBackWhileEscapeIsTapped", 1,
     [](Pads& p) {
         p.press(0, Button::BACK);
         handled();
         PlatformTesting::keyboard().keyPressed(KEY_ESCAPE, false);
         PlatformTesting::keyboard().keyReleased(KEY_ESCAPE);
     },
     0, false, true},
    // Losing the window's focus lets go of the buttons as of the keys.
    {"FocusLostWhileHolding", 1,
     [](Pads& p) {
         p.press(0, Button::SOUTH);
         p.press(0, Button::BACK);
         PlatformTesting::sendFocus(false);
     },
     0, false, false},
    {"PressedWithoutTheFocus", 1,
     [](Pads& p) {
         PlatformTesting::sendFocus(false);
         p.press(0, Button::SOUTH);
         p.press(0, Button::BACK);
     },
     0, false, false},
    {"HeldOverTheFocusReturnIsLetGo", 2,
     [](Pads& p) {
         p.press(0, Button::SOUTH);
         PlatformTesting::sendFocus(false);
         PlatformTesting::sendFocus(true);
         p.tap(1, Button::SOUTH);
     },
     1, false, false},
    {"HeldOverTheFocusReturnCountsWhenPressedAnew", 1,
     [](Pads& p) {
         p.press(0, Button::SOUTH);
         PlatformTesting::sendFocus(false);
         PlatformTesting::sendFocus(true);
         handled();
         EXPECT_FALSE(Input::keyDown(KEY_SPACE));
         p.release(0, Button::SOUTH);
         p.press(0, Button::SOUTH);
     },
     1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, GamePadCaseTest, ::testing::ValuesIn(PAD_CASES),
                         [](const ::testing::TestParamInfo<PadCase>& info) {
                             return std::string(info.param.name);
                         });

// The whole game in a window of the dummy driver: the south button drops one present, Back ends
// the game.
TEST_F(GamePadTest, SouthDropsAPresentAndBackEndsTheGame) {
    VirtualPad pad;
    HeadlessGame game(1, PlatformTesting::Target::WINDOW);
    ASSERT_EQ(game.step(), std::nullopt);

    pad.press(Button::SOUTH);
    ASSERT_EQ(game.step(), std::nullopt);
    EXPECT_EQ(TPresent::presentList.count(), 1u);
    ASSERT_EQ(game.step(), std::nullopt);
    EXPECT_EQ(TPresent::presentList.count(), 1u) << "the held button dropped another";

    pad.release(Button::SOUTH);
    pad.press(Button::BACK);
    EXPECT_EQ(game.step(), 0);
}

}  // namespace

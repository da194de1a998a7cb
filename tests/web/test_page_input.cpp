#include <emscripten.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/drawing/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"

// The page's entry points for its keys, pads and focus (platform/web/page_input.cpp), called from
// JavaScript only, so declared here.
extern "C" void pageKey(int code, int down, int repeat);
extern "C" void pagePad(int pad, int button, int down);
extern "C" void pageFocus(int focused);

namespace {
constexpr int WIDTH = 100;
constexpr int HEIGHT = 65;

// A value the page and the game share, read from their contract (packaging/web/contract.js):
// `table` one of its constants, `name` a key of it; -1 when it names none.
int contractValue(const char* table, const char* name) {
    return EM_ASM_INT(
        {
            const text = require("fs").readFileSync(UTF8ToString($0), "utf8");
            const value =
                new Function(text + "\nreturn " + UTF8ToString($1) + ";")()[UTF8ToString($2)];
            return Number.isInteger(value) ? value : -1;
        },
        PAGE_CONTRACT, table, name);
}

// The game's window in the browser is the page's canvas; under node a plain object stands in
// for it, enough to be sized (nothing is presented here).
class PageInputTest : public ::testing::Test {
   protected:
    void SetUp() override {
        EM_ASM({ Module.canvas = ({width : 0, height : 0}); });
        PlatformTesting::useTarget(PlatformTesting::Target::WINDOW);
        Input::reset();
    }
    void TearDown() override {
        Input::pumpEvents();  // nothing is left queued for the next test
        Input::reset();
        Graphics::closeWindow();
        PlatformTesting::useTarget(PlatformTesting::Target::OFFSCREEN);
        EM_ASM({ delete Module.canvas; });
    }
};
}  // namespace

// Keys the player gives while the game still loads wait for its window: a tap of Space counts
// once, and Escape held (the browser repeating it) is one press still down when the game looks.
TEST_F(PageInputTest, KeysGivenBeforeTheWindowReachTheGameOnceItOpens) {
    pageKey(KEY_ESCAPE, 1, 0);
    pageKey(KEY_SPACE, 1, 0);
    pageKey(KEY_SPACE, 0, 0);
    pageKey(KEY_ESCAPE, 1, 1);

    Graphics::openWindow("test", WIDTH, HEIGHT);
    EXPECT_EQ(EM_ASM_INT({ return Module.canvas.width; }), WIDTH);
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 1);
    EXPECT_FALSE(Input::keyDown(KEY_SPACE));
    EXPECT_TRUE(Input::keyDown(KEY_ESCAPE));
    EXPECT_EQ(Input::keyHits(KEY_ESCAPE), 1) << "the browser's repeat counted as a press";
}

// The page losing the focus lets go of every key, and keys do not count while it is away; back
// in focus, they count again.
TEST_F(PageInputTest, KeysCountOnlyWhileThePageHasTheFocus) {
    Graphics::openWindow("test", WIDTH, HEIGHT);
    pageKey(KEY_SPACE, 1, 0);
    pageFocus(0);
    pageKey(KEY_SPACE, 0, 0);
    pageKey(KEY_SPACE, 1, 0);
    EXPECT_FALSE(Input::keyDown(KEY_SPACE));
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 0);

    pageFocus(1);
    pageKey(KEY_SPACE, 0, 0);
    pageKey(KEY_SPACE, 1, 0);
    EXPECT_TRUE(Input::keyDown(KEY_SPACE));
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 1);
}

// The page sends Space and Escape under the codes its contract with the game names
// (packaging/web/contract.js): they must be the codes the game asks about.
TEST(PageContract, NamesTheKeysUnderTheGamesCodes) {
    EXPECT_EQ(contractValue("GAME_KEYS", "Space"), KEY_SPACE);
    EXPECT_EQ(contractValue("GAME_KEYS", "Escape"), KEY_ESCAPE);
}

namespace {
// The page's pads as it sends their buttons, under the contract's PAD_BUTTONS.
struct PagePads {
    int south = contractValue("PAD_BUTTONS", "south");
    int back = contractValue("PAD_BUTTONS", "back");
    void press(int pad, int button) { pagePad(pad, button, 1); }
    void release(int pad, int button) { pagePad(pad, button, 0); }
    void tap(int pad, int button) {
        press(pad, button);
        release(pad, button);
    }
};

// What the page sends of its pads and focus, and then what the game hears of Space and Escape.
struct PagePadCase {
    const char* name;
    std::function<void(PagePads&)> play;
    int spacePresses;
    bool spaceHeld;
    bool escapeHeld;
};

void PrintTo(const PagePadCase& c, std::ostream* os) {
    *os << c.name;
}

class PagePadTest : public PageInputTest, public ::testing::WithParamInterface<PagePadCase> {};

// The standard mapping's Start, which the page does not send: the game has no pause.
constexpr int STANDARD_START = 9;
}  // namespace

// The page's pads are the desktop's (tests/test_game_pads.cpp) as the page sends them: the
// south button is Space, one press, one present; Back is Escape held; a key is held while any
// pad or the keyboard holds it; the focus lost lets go of the buttons.
TEST_P(PagePadTest, ButtonsAreTheGamesKeys) {
    const PagePadCase& c = GetParam();
    Graphics::openWindow("test", WIDTH, HEIGHT);
    PagePads pads;
    ASSERT_GE(pads.south, 0) << "the contract names no south button";
    ASSERT_GE(pads.back, 0) << "the contract names no Back";

    c.play(pads);

    EXPECT_EQ(Input::keyHits(KEY_SPACE), c.spacePresses);
    EXPECT_EQ(Input::keyDown(KEY_SPACE), c.spaceHeld);
    EXPECT_EQ(Input::keyDown(KEY_ESCAPE), c.escapeHeld);
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 0) << "a held button repeated, or a press was told twice";
}

const PagePadCase PAGE_PAD_CASES[] = {
    {"SouthTapped", [](PagePads& p) { p.tap(0, p.south); }, 1, false, false},
    {"SouthHeld",
     [](PagePads& p) {
         p.press(0, p.south);
         Input::pumpEvents();
         Input::pumpEvents();
     },
     1, true, false},
    {"SouthTappedTwiceBetweenTwoSteps",
     [](PagePads& p) {
         p.tap(0, p.south);
         p.tap(0, p.south);
     },
     2, false, false},
    {"BackHeld", [](PagePads& p) { p.press(0, p.back); }, 0, false, true},
    {"BackTapped", [](PagePads& p) { p.tap(0, p.back); }, 0, false, false},
    {"StartHeld", [](PagePads& p) { p.press(0, STANDARD_START); }, 0, false, false},
    {"TwoPadsTapped",
     [](PagePads& p) {
         p.tap(0, p.south);
         p.tap(1, p.south);
     },
     2, false, false},
    {"OnePadHoldsWhileTheOtherTaps",
     [](PagePads& p) {
         p.press(0, p.south);
         p.tap(1, p.south);
     },
     2, true, false},
    {"BothHeldThenBothReleased",
     [](PagePads& p) {
         p.press(0, p.back);
         p.press(1, p.back);
         p.release(1, p.back);
         EXPECT_TRUE(Input::keyDown(KEY_ESCAPE)) << "the first pad still holds Back";
         p.release(0, p.back);
     },
     0, false, false},
    {"PadHoldsSpaceWhileTheKeyIsTapped",
     [](PagePads& p) {
         p.press(0, p.south);
         pageKey(KEY_SPACE, 1, 0);
         pageKey(KEY_SPACE, 0, 0);
     },
     2, true, false},
    {"FocusLostWhileHolding",
     [](PagePads& p) {
         p.press(0, p.south);
         p.press(0, p.back);
         pageFocus(0);
     },
     0, false, false},
    {"HeldOverTheFocusReturnCountsWhenPressedAnew",
     [](PagePads& p) {
         p.press(0, p.south);
         pageFocus(0);
         pageFocus(1);
         EXPECT_FALSE(Input::keyDown(KEY_SPACE));
         EXPECT_EQ(Input::keyHits(KEY_SPACE), 0);
         p.release(0, p.south);
         p.press(0, p.south);
     },
     1, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PagePadTest, ::testing::ValuesIn(PAGE_PAD_CASES),
                         [](const ::testing::TestParamInfo<PagePadCase>& info) {
                             return std::string(info.param.name);
                         });

// A button pressed while the game still loads waits for its window, as a key does.
TEST_F(PageInputTest, PadButtonsGivenBeforeTheWindowReachTheGameOnceItOpens) {
    pagePad(0, contractValue("PAD_BUTTONS", "south"), 1);
    pagePad(0, contractValue("PAD_BUTTONS", "south"), 0);
    pagePad(1, contractValue("PAD_BUTTONS", "back"), 1);

    Graphics::openWindow("test", WIDTH, HEIGHT);
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 1);
    EXPECT_TRUE(Input::keyDown(KEY_ESCAPE));
}

#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/drawing/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"

// The page's entry points for its keys and focus (platform/web/page_input.cpp), called from
// JavaScript only, so declared here.
extern "C" void pageKey(int code, int down, int repeat);
extern "C" void pageFocus(int focused);

namespace {
constexpr int WIDTH = 100;
constexpr int HEIGHT = 65;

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
    const auto contractCode = [](const char* key) {
        return EM_ASM_INT(
            {
                const text = require("fs").readFileSync(UTF8ToString($0), "utf8");
                const code = new Function(text + "\nreturn GAME_KEYS;")()[UTF8ToString($1)];
                return Number.isInteger(code) ? code : -1;
            },
            PAGE_CONTRACT, key);
    };
    EXPECT_EQ(contractCode("Space"), KEY_SPACE);
    EXPECT_EQ(contractCode("Escape"), KEY_ESCAPE);
}

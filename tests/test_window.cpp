// The game's window at any size, as window managers and players make it: resized, tiled, tiny,
// full screen through F11 or Alt+Enter. Windows of SDL's dummy video driver, which draw in
// software into a framebuffer the tests read as the player would see it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/scene_box.h"
#include "platform/drawing/graphics.h"
#include "platform/input/input.h"
#include "platform/testing.h"

namespace {

using Key = PlatformTesting::Key;

// A small scene keeps the tests quick; the game's is 1000 x 650, of the same shape.
constexpr int SCENE_WIDTH = 100;
constexpr int SCENE_HEIGHT = 65;
constexpr std::uint32_t RED = 0xffff0000;
constexpr std::uint32_t BLUE = 0xff0000ff;
// Scaled, the pixels on either side of the seam between the halves mix the two.
constexpr double SEAM_MARGIN = 1.5;
constexpr int RETURN_CODE = 13;  // the key code the game would hear for Enter

// The scene: its left half red, its right half blue, so that a scene shown mirrored, shifted or
// only in part fails.
Picture halves() {
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < SCENE_HEIGHT; ++y) {
        for (int x = 0; x < SCENE_WIDTH; ++x) argb.push_back(x < SCENE_WIDTH / 2 ? RED : BLUE);
    }
    return Picture(SCENE_WIDTH, SCENE_HEIGHT, std::move(argb));
}

void drawFrame() {
    static const Picture scene = halves();
    Graphics::cls();
    Graphics::drawImage(scene, 0, 0);
    Graphics::flip();
}

struct Mismatch {
    int count = 0;
    std::string first;
};

// Every pixel of the window: the letterbox outside box; inside, red left of the seam and blue
// right of it.
Mismatch compareWindow(const SceneBox& box) {
    int width = 0, height = 0;
    PlatformTesting::windowSize(width, height);
    Mismatch mismatch;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            std::uint32_t expected = LETTERBOX_COLOR;
            if (inside) {
                const double sceneX = (x - box.x + 0.5) * SCENE_WIDTH / box.w;
                const double seam = SCENE_WIDTH / 2.0;
                if (sceneX > seam - SEAM_MARGIN && sceneX < seam + SEAM_MARGIN) continue;
                expected = sceneX < seam ? RED : BLUE;
            }
            const std::uint32_t got = PlatformTesting::windowPixel(x, y);
            if (got != expected && mismatch.count++ == 0) {
                mismatch.first = testing::PrintToString(x) + ", " + testing::PrintToString(y) +
                                 ": " + testing::PrintToString(got) + " instead of " +
                                 testing::PrintToString(expected);
            }
        }
    }
    return mismatch;
}

void expectSceneIn(const SceneBox& box) {
    const Mismatch mismatch = compareWindow(box);
    EXPECT_EQ(mismatch.count, 0) << "first at " << mismatch.first;
}

// The box the window's current size holds.
SceneBox currentBox() {
    int width = 0, height = 0;
    PlatformTesting::windowSize(width, height);
    return SceneBox::fitting(SCENE_WIDTH, SCENE_HEIGHT, width, height);
}

void tap(Key key, bool alt = false) {
    PlatformTesting::sendKey(key, true, alt);
    PlatformTesting::sendKey(key, false, alt);
    Input::pumpEvents();
}

class WindowTest : public testing::Test {
   protected:
    void SetUp() override {
        PlatformTesting::useDummyVideo(true);
        PlatformTesting::useTarget(PlatformTesting::Target::WINDOW);
        Input::reset();
        Graphics::openWindow("Schlittenpost", SCENE_WIDTH, SCENE_HEIGHT);
        drawFrame();  // shows the window
    }
    void TearDown() override {
        Graphics::closeWindow();
        Input::reset();
        PlatformTesting::useDummyVideo(false);
    }
};

struct SizeCase {
    const char* name;
    int width, height;
    SceneBox box;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Boxes worked out by hand: the tighter side filled, the other to the scene's shape, rounded.
const SizeCase SIZE_CASES[] = {
    {"its own size", 100, 65, {0, 0, 100, 65}},
    {"wider: bars left and right", 200, 100, {23, 0, 154, 100}},  // 100 * 100 / 65 = 153.8
    {"taller: bars above and below", 100, 200, {0, 67, 100, 65}},
    {"three times: no bars", 300, 195, {0, 0, 300, 195}},
    {"tiny", 12, 9, {0, 0, 12, 8}},                  // 12 * 65 / 100 = 7.8
    {"smaller and wider", 90, 40, {14, 0, 62, 40}},  // 40 * 100 / 65 = 61.5
};

class WindowSizeTest : public WindowTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSizeTest, ShowsTheWholeSceneLargestCentredInTheLetterbox) {
    const SizeCase& c = GetParam();
    PlatformTesting::resizeWindow(c.width, c.height);
    Input::pumpEvents();
    drawFrame();
    ASSERT_EQ(currentBox(), c.box);
    expectSceneIn(c.box);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest, testing::ValuesIn(SIZE_CASES),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// Whatever the window's size, the game's drawing and its pixels keep the scene's coordinates.
TEST_F(WindowTest, TheSceneKeepsItsOwnCoordinatesInAResizedWindow) {
    PlatformTesting::resizeWindow(230, 100);
    Input::pumpEvents();
    drawFrame();
    EXPECT_EQ(PlatformTesting::pixel(0, 0), RED);
    EXPECT_EQ(PlatformTesting::pixel(SCENE_WIDTH - 1, SCENE_HEIGHT - 1), BLUE);
    EXPECT_EQ(PlatformTesting::pixel(SCENE_WIDTH, 0), 0u);  // outside the scene: nothing
}

// The bars are painted once for each framebuffer, which the window system makes anew at each size.
TEST_F(WindowTest, TheLetterboxFollowsTheWindowThroughSizeAfterSize) {
    const int sizes[][2] = {{200, 100}, {100, 200}, {200, 100}, {90, 40}, {300, 100}};
    for (const auto& size : sizes) {
        PlatformTesting::resizeWindow(size[0], size[1]);
        Input::pumpEvents();
        for (int frame = 0; frame < 2; ++frame) {
            drawFrame();
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << ", frame " << frame);
            expectSceneIn(currentBox());
        }
    }
}

TEST_F(WindowTest, BackAtTheScenesSizeTheFrameIsDrawnStraightIntoTheWindow) {
    PlatformTesting::resizeWindow(170, 120);
    Input::pumpEvents();
    drawFrame();
    PlatformTesting::resizeWindow(SCENE_WIDTH, SCENE_HEIGHT);
    Input::pumpEvents();
    drawFrame();
    expectSceneIn({0, 0, SCENE_WIDTH, SCENE_HEIGHT});
}

struct SwitchCase {
    const char* name;
    Key key;
    bool alt;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

const SwitchCase SWITCH_CASES[] = {
    {"F11", Key::F11, false},
    {"F11 with Alt", Key::F11, true},
    {"Alt+Enter", Key::ENTER, true},
    {"Alt+Enter of the keypad", Key::KEYPAD_ENTER, true},
};

class FullScreenTest : public WindowTest, public testing::WithParamInterface<SwitchCase> {};

// The sizes full screen gives and gives back are the window system's part (SDL's dummy driver
// sets them one way on Linux and another on Windows): the end-to-end tests see them on X,
// Wayland and Windows. Here: the switch, and the scene whole at whatever size the window has.
TEST_P(FullScreenTest, SwitchesToFullScreenAndBack) {
    const SwitchCase& c = GetParam();
    PlatformTesting::resizeWindow(140, 90);
    Input::pumpEvents();

    tap(c.key, c.alt);
    EXPECT_TRUE(PlatformTesting::windowFullScreen());
    drawFrame();
    expectSceneIn(currentBox());

    tap(c.key, c.alt);
    EXPECT_FALSE(PlatformTesting::windowFullScreen());
    drawFrame();
    expectSceneIn(currentBox());
}

TEST_P(FullScreenTest, TheGameNeverHearsTheKeysThatSwitch) {
    const SwitchCase& c = GetParam();
    PlatformTesting::sendKey(c.key, true, c.alt);
    Input::pumpEvents();
    EXPECT_FALSE(Input::keyDown(RETURN_CODE));
    PlatformTesting::sendKey(c.key, false, c.alt);
    EXPECT_EQ(Input::keyHits(RETURN_CODE), 0);
    EXPECT_FALSE(Input::keyDown(RETURN_CODE));
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreenTest, testing::ValuesIn(SWITCH_CASES),
                         [](const testing::TestParamInfo<SwitchCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(WindowTest, HeldDownTheKeySwitchesOnceForItsAutoRepeat) {
    PlatformTesting::sendKey(Key::F11, true);
    for (int i = 0; i < 3; ++i) PlatformTesting::sendKey(Key::F11, true, false, true);
    PlatformTesting::sendKey(Key::F11, false);
    Input::pumpEvents();
    EXPECT_TRUE(PlatformTesting::windowFullScreen());
}

TEST_F(WindowTest, EnterWithoutAltIsTheGamesAndSwitchesNothing) {
    PlatformTesting::sendKey(Key::ENTER, true);
    EXPECT_TRUE(Input::keyDown(RETURN_CODE));
    EXPECT_FALSE(PlatformTesting::windowFullScreen());
    PlatformTesting::sendKey(Key::ENTER, false);
    EXPECT_FALSE(Input::keyDown(RETURN_CODE));
}

// The game's keys go on reaching it beside the window's.
TEST_F(WindowTest, SpaceStillReachesTheGameAroundASwitch) {
    PlatformTesting::sendKey(Key::SPACE, true);
    tap(Key::F11);
    PlatformTesting::sendKey(Key::SPACE, false);
    EXPECT_EQ(Input::keyHits(KEY_SPACE), 1);
}

}  // namespace

/*
 * Draws small pictures, stretched pictures and text through Graphics, reads the display back pixel
 * by pixel and compares the result with grids of letters, exact colours or a second drawing made
 * another way. Colour, opacity and rotation are global in Graphics and outlive a window, so the
 * fixtures reset them before and after a test. GraphicsTest also opens a cleared display, while
 * GraphicsOwnDisplayTest leaves opening to the test. An environment variable picks the renderer,
 * and with it how exactly near() compares colours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/font8x16.h"
#include "platform/drawing/graphics.h"
#include "platform/testing.h"
#include "tests/harness.h"

namespace {

constexpr std::uint32_t BLACK = 0xff000000;
constexpr std::uint32_t WHITE = 0xffffffff;
constexpr std::uint32_t RED = 0xffff0000;
constexpr std::uint32_t GREEN = 0xff00ff00;
constexpr std::uint32_t BLUE = 0xff0000ff;

constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

using Grid = std::vector<std::string>;

// The drawing tests run on SDL's software renderer, which players without a GPU get, and, with
// SCHLITTENPOST_TEST_RENDERER=opengl, on SDL's OpenGL renderer, which players with one get.
bool onOpenGl() {
    // getenv gives null when the variable is unset, and a std::string must not be built from null,
    // so the pointer is tested first. A value other than "opengl" selects the software renderer.
    const char* renderer = std::getenv("SCHLITTENPOST_TEST_RENDERER");
    return renderer && std::string(renderer) == "opengl";
}

// OpenGL may round a filtered or blended channel the other way: one unit either side.
int channelTolerance() {
    return onOpenGl() ? 1 : 0;
}

// Why the OpenGL renderer cannot be had here (no display, no OpenGL); empty when it can.
std::string openGlMissing() {
    // On the software renderer nothing is probed and no window is opened.
    if (!onOpenGl()) return "";
    PlatformTesting::useTarget(PlatformTesting::Target::OPENGL_OFFSCREEN);
    // Opening a 1 x 1 window is the probe. If it throws, the error's text becomes the reason the
    // fixtures give for skipping; if it works, the window is closed again so that the test starts
    // without a display.
    try {
        Graphics::openWindow("probe", 1, 1);
    } catch (const DisplayError& error) {
        return error.what();
    }
    Graphics::closeWindow();
    return "";
}

// Compares the four bytes separately, alpha included. 0xff7f7f7f and 0xff808080 are one unit apart
// in three channels, so they match on OpenGL and differ on the software renderer, where the
// tolerance is 0.
bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction, because 0x7f - 0x80 has to give -1 and not
        // wrap round as an unsigned number would.
        const int difference =
            static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (std::abs(difference) > channelTolerance()) return false;
    }
    return true;
}

// Pixels as letters, so a misplaced picture shows up readably in a failure.
char letterFor(std::uint32_t argb) {
    constexpr std::pair<std::uint32_t, char> LETTERS[] = {
        {BLACK, '.'}, {WHITE, 'W'}, {RED, 'R'}, {GREEN, 'G'}, {BLUE, 'B'}};
    // The five colours differ by 255 in at least one channel, so the tolerance of one unit cannot
    // make a pixel match two letters. A mixed colour, such as half white on black, becomes '?'.
    for (const auto& [colour, letter] : LETTERS) {
        if (near(argb, colour)) return letter;
    }
    return '?';
}

// The way back from letterFor. A '.' falls to the default and gives opaque black, not a
// see-through pixel, so a dot in a picture covers what lies behind it.
std::uint32_t colourFor(char letter) {
    switch (letter) {
        case 'W':
            return WHITE;
        case 'R':
            return RED;
        case 'G':
            return GREEN;
        case 'B':
            return BLUE;
        default:
            return BLACK;
    }
}

// A picture drawn from letters, one string per row.
Picture pictureOf(const Grid& rows) {
    // Needs at least one row, and rows of equal length: the width is taken from the first row, and
    // the pixels are laid end to end, top row first, so a shorter row would shift the ones below
    // it.
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    std::vector<std::uint32_t> argb;
    for (const std::string& row : rows) {
        for (const char letter : row) argb.push_back(colourFor(letter));
    }
    return Picture(width, height, std::move(argb));
}

// Reads one pixel of the display. drawnOverSettledBlack also calls it just for the effect of
// reading.
std::uint32_t at(int x, int y) {
    return PlatformTesting::pixel(x, y);
}

// Reads a rectangle of the display as one string per row, the same form pictureOf takes, so a
// failure prints both grids as they look on screen.
Grid grabGrid(int left, int top, int width, int height) {
    Grid grid;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) row += letterFor(at(x, y));
        grid.push_back(row);
    }
    return grid;
}

// Pixel (x, y) ends up at index y * WIDTH + x, so index WIDTH + 1 is (1, 1). It reads WIDTH x
// HEIGHT pixels whatever the display's size, so it suits displays opened with the default size.
std::vector<std::uint32_t> grabAll() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) pixels.push_back(at(x, y));
    }
    return pixels;
}

void resetDrawingState() {
    Graphics::setColor(255, 255, 255);
    Graphics::setAlpha(1.0f);
    Graphics::setRotation(0.0f);
}

// The target has to be chosen before openWindow, which opens on it. The cls gives each test a
// black start.
void openOffscreen(int width = WIDTH, int height = HEIGHT) {
    PlatformTesting::useTarget(onOpenGl() ? PlatformTesting::Target::OPENGL_OFFSCREEN
                                          : PlatformTesting::Target::OFFSCREEN);
    Graphics::openWindow("test", width, height);
    Graphics::cls();
}

// Tests built on this start with an open, black 64 x 48 display and the neutral state: white,
// opaque, unturned.
class GraphicsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        resetDrawingState();
        // GTEST_SKIP returns from SetUp, so no display is opened and the test body does not run.
        // TearDown still runs, and then closes a window that was never opened.
        if (const std::string missing = openGlMissing(); !missing.empty()) GTEST_SKIP() << missing;
        openOffscreen();
    }
    void TearDown() override {
        Graphics::closeWindow();
        resetDrawingState();
    }
};

TEST_F(GraphicsTest, ClsPaintsOpaqueBlack) {
    EXPECT_EQ(at(0, 0), BLACK);
    EXPECT_EQ(at(WIDTH - 1, HEIGHT - 1), BLACK);
}

// The colour is clamped when it is set, 300 to 255 and -5 to 0. The opacity is handed back
// unclamped, and its limits apply at drawing, as the tint cases with 1.5 and -0.5 show.
TEST_F(GraphicsTest, DrawingStateKeepsColourClampedAndAlphaAsGiven) {
    Graphics::setColor(300, -5, 128);
    EXPECT_EQ(Graphics::colorRed(), 255);
    EXPECT_EQ(Graphics::colorGreen(), 0);
    EXPECT_EQ(Graphics::colorBlue(), 128);
    Graphics::setAlpha(1.5f);
    EXPECT_EQ(Graphics::alpha(), 1.5f);
    Graphics::setRotation(-30.0f);
    EXPECT_EQ(Graphics::rotation(), -30.0f);
}

// An asymmetric picture, so every turn and mirror of it looks different:
//   RRB
//   GRR
const Grid ARROW = {"RRB", "GRR"};

struct PlacementCase {
    const char* name;
    // The handle is counted in picture pixels from the top-left corner and names the point that
    // lands on the drawing position. With handle (1, 1), drawing at (5, 5) puts the top-left
    // corner at (4, 4).
    float handleX, handleY;
    // Degrees, clockwise on screen; negative values and values above 360 are allowed.
    float rotation;
    Grid expected;  // the display's top-left 10 x 10 pixels after drawing at (5, 5)
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes. It must stay in the same namespace as the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphicsPlacementTest : public GraphicsTest,
                              public ::testing::WithParamInterface<PlacementCase> {};

// The turn is made about the handle. In QuarterTurn the handle stays at (5, 5) and the 3 x 2
// picture swings to its left: it covers x 3 to 4 and y 5 to 7, and the G from its bottom-left
// corner comes to the top-left at (3, 5).
TEST_P(GraphicsPlacementTest, HandleGoesToThePointAndTurnsClockwise) {
    const PlacementCase& c = GetParam();
    Picture picture = pictureOf(ARROW);
    picture.setHandle(c.handleX, c.handleY);
    Graphics::setRotation(c.rotation);
    Graphics::drawImage(picture, 5, 5);
    EXPECT_EQ(grabGrid(0, 0, 10, 10), c.expected);
    // Nothing lands anywhere else.
    EXPECT_EQ(grabGrid(10, 0, WIDTH - 10, HEIGHT), Grid(HEIGHT, std::string(WIDTH - 10, '.')));
    // With the strip to the right checked over the full height, this one below the first ten
    // columns completes the display, so a stray pixel anywhere fails the test.
    EXPECT_EQ(grabGrid(0, 10, 10, HEIGHT - 10), Grid(HEIGHT - 10, std::string(10, '.')));
}

// Each expected grid is laid out as it looks on screen.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsPlacementTest,
    ::testing::Values(
        PlacementCase{"TopLeftHandle", 0, 0, 0, {
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
            ".....RRB..",
            ".....GRR..",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"InnerHandle", 1, 1, 0, {
            "..........",
            "..........",
            "..........",
            "..........",
            "....RRB...",
            "....GRR...",
            "..........",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"BottomRightCornerHandle", 3, 2, 0, {
            "..........",
            "..........",
            "..........",
            "..RRB.....",
            "..GRR.....",
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"QuarterTurn", 0, 0, 90, {
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
            "...GR.....",
            "...RR.....",
            "...RB.....",
            "..........",
            "..........",
        }},
        PlacementCase{"QuarterTurnAboutInnerHandle", 1, 1, 90, {
            "..........",
            "..........",
            "..........",
            "..........",
            "....GR....",
            "....RR....",
            "....RB....",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"HalfTurn", 0, 0, 180, {
            "..........",
            "..........",
            "..........",
            "..RRG.....",
            "..BRR.....",
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"ThreeQuarterTurn", 0, 0, 270, {
            "..........",
            "..........",
            ".....BR...",
            ".....RR...",
            ".....RG...",
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"NegativeQuarterTurn", 0, 0, -90, {
            "..........",
            "..........",
            ".....BR...",
            ".....RR...",
            ".....RG...",
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
        }},
        PlacementCase{"MoreThanAFullTurn", 0, 0, 450, {
            "..........",
            "..........",
            "..........",
            "..........",
            "..........",
            "...GR.....",
            "...RR.....",
            "...RB.....",
            "..........",
            "..........",
        }}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });
// clang-format on

// A picture that blends, cut by the display's edges at two opposite corners: what shows is the
// part inside, its see-through pixel leaving black, its half see-through one half white.
TEST_F(GraphicsTest, BlendingPictureCutByTheEdgesShowsItsPartInside) {
    constexpr std::uint32_t CLEAR = 0x00000000;
    constexpr std::uint32_t HALF_WHITE = 0x80ffffff;
    // On the software renderer near() has no tolerance, so each channel must come out as exactly
    // 0x7f there.
    constexpr std::uint32_t HALF_WHITE_ON_BLACK = 0xff7f7f7f;
    const Picture picture(3, 3,
                          {RED, CLEAR, BLUE,        //
                           GREEN, HALF_WHITE, RED,  //
                           WHITE, BLUE, CLEAR});
    // One row and one column fall outside, so the picture's middle pixel, the half see-through
    // one, lands on (0, 0), with the R to its right and the B below it.
    Graphics::drawImage(picture, -1, -1);
    // Here the top-left 2 x 2 pixels stay inside: R at (62, 46), the see-through pixel beside it,
    // G below it and the half see-through one in the last corner.
    Graphics::drawImage(picture, WIDTH - 2, HEIGHT - 2);
    EXPECT_EQ(grabGrid(0, 0, 3, 3), (Grid{"?R.", "B..", "..."}));
    // The grid shows this pixel just as '?', which many colours would give, so its value is
    // checked separately.
    EXPECT_TRUE(near(at(0, 0), HALF_WHITE_ON_BLACK)) << std::hex << at(0, 0);
    EXPECT_EQ(grabGrid(WIDTH - 3, HEIGHT - 3, 3, 3), (Grid{"...", ".R.", ".G?"}));
    EXPECT_TRUE(near(at(WIDTH - 1, HEIGHT - 1), HALF_WHITE_ON_BLACK))
        << std::hex << at(WIDTH - 1, HEIGHT - 1);
}

TEST_F(GraphicsTest, FractionalPositionIsOffsetByTheHandle) {
    Picture picture = pictureOf({"WW", "WW"});
    picture.setSmooth(false);
    // 12.5 - 2.5 = 10 and 21.5 - 1.5 = 20, so the fractions cancel. The handle also lies outside
    // the picture, which is only 2 pixels wide. Smoothing is off so that the edges stay sharp.
    picture.setHandle(2.5f, 1.5f);
    Graphics::drawImage(picture, 12.5f, 21.5f);  // top-left lands exactly on (10, 20)
    EXPECT_EQ(grabGrid(9, 19, 4, 4), (Grid{"....", ".WW.", ".WW.", "...."}));
}

TEST_F(GraphicsTest, StretchesIntoTheRectangleUnturnedAndIgnoringTheHandle) {
    Picture picture = pictureOf({"RG", "BW"});
    picture.setSmooth(false);
    // Neither this handle nor the rotation below may have an effect. The 2 x 2 picture fills x 3
    // to 8 and y 2 to 5, each of its pixels becoming a block 3 wide and 2 high.
    picture.setHandle(1, 1);
    Graphics::setRotation(90);  // the rectangle is never turned
    Graphics::drawImageRect(picture, 3, 2, 6, 4);
    EXPECT_EQ(grabGrid(0, 0, 12, 8), (Grid{"............",  //
                                           "............",  //
                                           "...RRRGGG...",  //
                                           "...RRRGGG...",  //
                                           "...BBBWWW...",  //
                                           "...BBBWWW...",  //
                                           "............",  //
                                           "............"}));
}

TEST_F(GraphicsTest, ShrinksIntoTheRectangle) {
    // Each quarter of the picture has a single colour, so the result does not depend on which
    // pixel of a 2 x 2 block the renderer picks.
    Picture picture = pictureOf({"RRGG", "RRGG", "BBWW", "BBWW"});
    picture.setSmooth(false);
    Graphics::drawImageRect(picture, 1, 1, 2, 2);
    EXPECT_EQ(grabGrid(0, 0, 4, 4), (Grid{"....", ".RG.", ".BW.", "...."}));
}

// Smooth pictures are filtered between their pixels when stretched; others stay blocky.
TEST_F(GraphicsTest, SmoothPicturesBlendWhenStretchedOthersDoNot) {
    // No setSmooth call here: the test relies on a new picture being smooth.
    Picture picture = pictureOf({".W"});
    Graphics::drawImageRect(picture, 0, 0, 40, 1);
    int inBetween = 0;
    for (int x = 0; x < 40; ++x) {
        // The ramp runs from black to white, so the three colour channels rise together and
        // reading red is enough.
        const std::uint32_t red = (at(x, 0) >> 16) & 0xff;
        if (red > 0 && red < 255) ++inBetween;
    }
    // A loose lower bound, since the exact steps of the ramp are the renderer's affair. The two
    // ends must still show the picture's pure colours.
    EXPECT_GT(inBetween, 4);
    EXPECT_EQ(at(0, 0), BLACK);
    EXPECT_EQ(at(39, 0), WHITE);

    // Changing the filter after the picture was drawn takes effect at the next drawing.
    picture.setSmooth(false);
    Graphics::cls();
    Graphics::drawImageRect(picture, 0, 0, 40, 1);
    // Each of the two pixels covers 40 / 2 = 20 columns, so the edge lies exactly between columns
    // 19 and 20.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(at(x, 0), x < 20 ? BLACK : WHITE) << x;
}

// The colour multiplies the picture's channels, and the opacity its alpha as the byte
// trunc(clamp(alpha, 0, 1) * 255); drawn over black, a channel comes out as
// channel * colour / 255 * opacity / 255.
struct TintCase {
    // Also the test's name in GoogleTest, so it must be unique and made of letters and digits.
    const char* name;
    // The ARGB value given to each pixel of the picture, its own alpha in the top byte.
    std::uint32_t picture;
    int red, green, blue;
    float alpha;
    // The pixel as read back from the display, whose alpha is ff even when the picture or the
    // opacity is see-through.
    std::uint32_t expected;
};

void PrintTo(const TintCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphicsTintTest : public GraphicsTest, public ::testing::WithParamInterface<TintCase> {};

// Draws a 2 x 2 picture of a single colour, so the four covered pixels must come out alike, while
// the neighbours to the left and right must stay black.
TEST_P(GraphicsTintTest, ColourAndOpacityModulateThePicture) {
    const TintCase& c = GetParam();
    const Picture picture(2, 2, std::vector<std::uint32_t>(4, c.picture));
    // Colour and opacity belong to Graphics and not to the picture, so they are set before the
    // drawing they should affect.
    Graphics::setColor(c.red, c.green, c.blue);
    Graphics::setAlpha(c.alpha);
    Graphics::drawImage(picture, 4, 4);
    for (const auto& [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
        EXPECT_TRUE(near(at(x, y), c.expected))
            << std::hex << at(x, y) << " instead of " << c.expected << " at " << std::dec << x
            << ", " << y;
    }
    EXPECT_EQ(at(3, 4), BLACK);
    EXPECT_EQ(at(6, 5), BLACK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicsTintTest,
    ::testing::Values(
        TintCase{"Untinted", 0xff336699, 255, 255, 255, 1.0f, 0xff336699},
        TintCase{"ColourOnWhite", WHITE, 255, 128, 0, 1.0f, 0xffff8000},
        // 0x80 * 128 / 255 = 64.3, 0x40 * 200 / 255 = 50.2
        TintCase{"ColourOnColour", 0xff80ff40, 128, 255, 200, 1.0f, 0xff40ff32},
        TintCase{"HalfOpacityTruncatesTo127", RED, 255, 255, 255, 0.5f, 0xff7f0000},
        TintCase{"AlmostOpaqueTruncatesTo254", WHITE, 255, 255, 255, 0.999f, 0xfffefefe},
        TintCase{"QuarterOpacity", GREEN, 255, 255, 255, 0.25f, 0xff003f00},  // 63.75 -> 63
        TintCase{"OpacityAboveOneIsOpaque", BLUE, 255, 255, 255, 1.5f, BLUE},
        TintCase{"NegativeOpacityIsInvisible", WHITE, 255, 255, 255, -0.5f, BLACK},
        TintCase{"ZeroOpacityIsInvisible", WHITE, 255, 255, 255, 0.0f, BLACK},
        // 100 * 127 / 255 = 49.8
        TintCase{"ColourAndOpacity", WHITE, 255, 0, 100, 0.5f, 0xff7f0031},
        // The picture's own alpha 128 times 127 / 255 = 63.75
        TintCase{"PictureAlphaTimesOpacity", 0x80ffffff, 255, 255, 255, 0.5f, 0xff3f3f3f}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return info.param.name; });

TEST_F(GraphicsTest, TransparentPixelsLeaveWhatIsBehind) {
    // The picture is a temporary that is destroyed at the end of this statement, before the
    // display is read, yet what it drew has to stay.
    Graphics::drawImageRect(pictureOf({"RRRR"}), 0, 0, 4, 1);
    // The three see-through pixels carry white, black and magenta under an alpha of 0. None of
    // these may show; the red behind them must.
    const Picture holes(4, 1, {0x00ffffff, BLUE, 0x00000000, 0x00ff00ff});
    Graphics::drawImage(holes, 0, 0);
    EXPECT_EQ(grabGrid(0, 0, 4, 1), Grid{"RBRR"});
}

// For tests that open displays of their own.
class GraphicsOwnDisplayTest : public ::testing::Test {
   protected:
    // Opens no display. A test may draw without one first, or open several in turn.
    void SetUp() override {
        resetDrawingState();
        if (const std::string missing = openGlMissing(); !missing.empty()) GTEST_SKIP() << missing;
    }
    // Closes whatever display the test left open, also when a failed ASSERT ended it early.
    void TearDown() override {
        Graphics::closeWindow();
        resetDrawingState();
    }
};

// Every character code the font has, side by side: each cell shows its glyph exactly, its
// top-left at the drawing point plus 8 pixels per character before it.
TEST_F(GraphicsOwnDisplayTest, EveryGlyphLandsInItsCell) {
    const int cells = FONT_GLYPH_COUNT;
    // The text starts at (2, 3), which leaves a margin of 2 pixels at the left and right and of 3
    // above and below.
    openOffscreen(2 + cells * FONT_GLYPH_WIDTH + 2, FONT_GLYPH_HEIGHT + 6);
    std::string text;
    // The counter is an int, so the comparison with the last code still ends the loop if that code
    // is the largest a char can hold.
    for (int code = FONT_FIRST_CODE; code <= FONT_LAST_CODE; ++code) {
        text += static_cast<char>(code);
    }
    Graphics::drawText(text, 2, 3);

    int mismatches = 0;
    for (int glyph = 0; glyph < cells; ++glyph) {
        for (int row = 0; row < FONT_GLYPH_HEIGHT; ++row) {
            for (int column = 0; column < FONT_GLYPH_WIDTH; ++column) {
                // The font table is indexed from 0, so glyph 0 belongs to FONT_FIRST_CODE. A '#'
                // marks ink.
                const bool ink = FONT8X16[glyph][row][column] == '#';
                const std::uint32_t seen = at(2 + glyph * FONT_GLYPH_WIDTH + column, 3 + row);
                // Compared exactly, without near(), on both renderers. The order of the conditions
                // matters: the counter goes up just for a wrong pixel, and a message is written
                // for the first ten, so a font shifted by one pixel does not flood the output. The
                // total is checked after the loops.
                if (seen != (ink ? WHITE : BLACK) && ++mismatches <= 10) {
                    ADD_FAILURE() << "code " << glyph + FONT_FIRST_CODE << " row " << row
                                  << " column " << column << ": " << std::hex << seen;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The margins stay empty.
    for (int x = 0; x < 2 + cells * FONT_GLYPH_WIDTH + 2; ++x) {
        for (const int y : {0, 1, 2, 3 + FONT_GLYPH_HEIGHT, 4 + FONT_GLYPH_HEIGHT}) {
            // ASSERT ends the test at the first wrong pixel, since a spill into the margin would
            // repeat along the row.
            ASSERT_EQ(at(x, y), BLACK) << x << ", " << y;
        }
    }
    for (int y = 0; y < FONT_GLYPH_HEIGHT + 6; ++y) {
        for (const int x : {0, 1, 2 + cells * FONT_GLYPH_WIDTH}) {
            ASSERT_EQ(at(x, y), BLACK) << x << ", " << y;
        }
    }
}

TEST_F(GraphicsTest, TextIsTintedByTheColour) {
    Graphics::setColor(255, 0, 0);
    Graphics::drawText("H", 0, 0);
    int lit = 0;
    for (int y = 0; y < FONT_GLYPH_HEIGHT; ++y) {
        for (int x = 0; x < FONT_GLYPH_WIDTH; ++x) {
            const std::uint32_t seen = at(x, y);
            // The white ink times (255, 0, 0) is pure red, and the paper is not painted, so no
            // third colour may appear.
            EXPECT_TRUE(seen == RED || seen == BLACK) << std::hex << seen;
            lit += seen == RED;
        }
    }
    // Without this, a text that was not drawn at all would pass, because black pixels are accepted
    // above.
    EXPECT_GT(lit, 10);
}

// Characters outside the font are skipped without leaving a gap.
class GraphicsTextSkipTest : public GraphicsTest, public ::testing::WithParamInterface<int> {};

// Draws "AB" with and without the extra character in between and compares the whole display, so a
// gap, a mark or a missing B would show.
TEST_P(GraphicsTextSkipTest, DrawsTheSameAsWithoutTheCharacter) {
    Graphics::drawText("AB", 5, 7);
    const std::vector<std::uint32_t> withoutIt = grabAll();
    Graphics::cls();
    // Codes from 0x80 up turn negative where char is signed, so they also try how the font lookup
    // treats a negative character.
    Graphics::drawText(std::string("A") + static_cast<char>(GetParam()) + "B", 5, 7);
    EXPECT_EQ(grabAll(), withoutIt);
    // Keeps the comparison from passing on two empty displays. B's cell starts at 5 + 8 = 13, and
    // the pixel looked at is (14, 12).
    EXPECT_NE(at(5 + 8 + 1, 7 + 5), BLACK);  // B's stem really is right after A
}

// Three control codes, the line feed 0x0a among them, and three bytes above ASCII. 0xc3 begins a
// two-byte character in UTF-8; here it is skipped alone, and the B after it must still be drawn.
INSTANTIATE_TEST_SUITE_P(Codes, GraphicsTextSkipTest,
                         ::testing::Values(0x01, 0x0a, 0x1f, 0x80, 0xc3, 0xff));

TEST_F(GraphicsTest, SpaceTakesACellOfItsOwn) {
    Graphics::drawText("A", 5, 7);
    // "A B" puts B two cells of 8 pixels after A, so 16 to the right. The space advances the
    // position although it has no ink.
    Graphics::drawText("B", 5 + 16, 7);
    const std::vector<std::uint32_t> apart = grabAll();
    Graphics::cls();
    Graphics::drawText("A B", 5, 7);
    EXPECT_EQ(grabAll(), apart);
}

TEST_F(GraphicsTest, PaintedPixelsShowAtTheNextDrawingAfterUnlock) {
    Picture picture = pictureOf({"RRR", "RRR"});
    // Drawn once before it is painted, so that the change has to replace what an earlier drawing
    // may have prepared.
    Graphics::drawImage(picture, 1, 1);
    ASSERT_EQ(grabGrid(0, 0, 5, 4), (Grid{".....", ".RRR.", ".RRR.", "....."}));

    picture.lock();
    picture.clear(GREEN);
    picture.writePixel(2, 1, BLUE);
    picture.unlock();
    Graphics::cls();
    Graphics::drawImage(picture, 1, 1);
    EXPECT_EQ(grabGrid(0, 0, 5, 4), (Grid{".....", ".GGG.", ".GGB.", "....."}));

    // The second round paints one pixel without clearing, so the other five must keep their
    // colours over lock and unlock. No cls is needed before the drawing, as the opaque picture
    // covers its old place.
    picture.lock();
    picture.writePixel(0, 0, WHITE);
    picture.unlock();
    Graphics::drawImage(picture, 1, 1);
    EXPECT_EQ(grabGrid(0, 0, 5, 4), (Grid{".....", ".WGG.", ".GGB.", "....."}));
}

// A picture as large as the window, with see-through and half see-through pixels.
Picture windowSizedPicture(std::uint32_t seed) {
    std::vector<std::uint32_t> argb;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            // The alpha goes by diagonals: where x + y leaves 0 when divided by 3 the pixel is
            // opaque, 1 gives half see-through and 2 see-through. Hence (0, 0) is opaque, (1, 0)
            // half, and (2, 0) and (1, 1) are see-through, which the background test relies on.
            const std::uint32_t alpha = (x + y) % 3 == 0 ? 0xff : (x + y) % 3 == 1 ? 0x80 : 0;
            // Red, green and blue follow x and y in different ways, so a shifted, mirrored or
            // turned picture does not look the same. The masks keep each channel within its byte;
            // without them a large value would spill into the next one.
            argb.push_back(alpha << 24 | ((x * 4 + seed) & 0xff) << 16 | (y * 5 & 0xff) << 8 |
                           ((x ^ y) * 7 & 0xff));
        }
    }
    return Picture(WIDTH, HEIGHT, std::move(argb));
}

// What drawing does on a frame that already has something on it: clear, make the display
// settle the clear by reading it, then draw.
std::vector<std::uint32_t> drawnOverSettledBlack(const std::function<void()>& draw) {
    // Uses the colour, opacity and rotation set at the time of the call and does not reset them,
    // so a caller can get the expected look of a tinted drawing.
    Graphics::cls();
    // The result is dropped on purpose: the read itself separates the clear from the drawing.
    // Without it this would be the same sequence the tests compare it with.
    at(0, 0);
    draw();
    return grabAll();
}

// Covering the whole window straight after cls (a background) must look exactly like clearing
// and then drawing.
TEST_F(GraphicsTest, WholeWindowPictureAfterClsLooksLikeClearThenDraw) {
    const Picture background = windowSizedPicture(0);
    // Both ways run the same lambda, so the read between cls and drawing is the one difference.
    const auto draw = [&] { Graphics::drawImage(background, 0, 0); };
    const std::vector<std::uint32_t> expected = drawnOverSettledBlack(draw);
    EXPECT_EQ(expected[0], PlatformTesting::pixel(background, 0, 0));  // opaque
    EXPECT_EQ(expected[2], BLACK);                                     // see-through
    EXPECT_EQ(expected[WIDTH + 1], BLACK);                             // see-through
    EXPECT_NE(expected[1], BLACK);                                     // half see-through: darkened
    // The picture's pixel has alpha 0x80 and the display's is opaque. Setting the alpha to ff
    // first makes this compare the colours and not just the alpha.
    EXPECT_NE(expected[1], PlatformTesting::pixel(background, 1, 0) | 0xff000000);

    // Repeated because a display may treat its first frame differently from later ones. Here no
    // pixel is read between cls and the drawing.
    for (int frame = 0; frame < 3; ++frame) {
        Graphics::cls();
        draw();
        EXPECT_EQ(grabAll(), expected) << "frame " << frame;
    }
    Graphics::cls();
    draw();
    Graphics::drawText("A", 0, 0);  // drawing on top of the background still works
    const std::vector<std::uint32_t> withText = grabAll();
    EXPECT_EQ(withText, drawnOverSettledBlack([&] {
                  draw();
                  Graphics::drawText("A", 0, 0);
              }));
    // Shows that the text was visible at all; otherwise the comparison above could hold with the
    // text missing in both.
    EXPECT_NE(withText, expected);
}

TEST_F(GraphicsTest, StretchedBackgroundAfterClsLooksLikeClearThenDraw) {
    // One opaque, one half see-through, one see-through and another opaque pixel. Stretched over
    // the window with smoothing on, they also blend into each other, alpha included.
    const Picture small(2, 2, {RED, 0x8000ff00, 0x00000000, 0xff0000ff});
    // Covers the whole window through drawImageRect, the other call that can paint a background.
    const auto draw = [&] { Graphics::drawImageRect(small, 0, 0, WIDTH, HEIGHT); };
    const std::vector<std::uint32_t> expected = drawnOverSettledBlack(draw);
    Graphics::cls();
    draw();
    EXPECT_EQ(grabAll(), expected);
}

TEST_F(GraphicsTest, TintedOrTurnedBackgroundAfterClsIsStillTintedOrTurned) {
    Picture background = windowSizedPicture(0);
    background.setHandle(WIDTH / 2, HEIGHT / 2);  // turned half about its centre, it still fills
    // The handle goes to the middle of the window, so the top-left corner lands on 32 - 32 = 0 and
    // 24 - 24 = 0, and the picture covers the window exactly.
    const auto draw = [&] { Graphics::drawImage(background, WIDTH / 2, HEIGHT / 2); };
    const std::vector<std::uint32_t> plain = drawnOverSettledBlack(draw);
    for (const auto& setUp : std::vector<std::function<void()>>{
             [] { Graphics::setColor(255, 0, 255); }, [] { Graphics::setAlpha(0.5f); },
             [] { Graphics::setRotation(180); }}) {
        // Resetting first makes each round try one change alone: a colour, an opacity or a half
        // turn.
        resetDrawingState();
        setUp();
        const std::vector<std::uint32_t> expected = drawnOverSettledBlack(draw);
        // The change must be visible in the reference; if it were not, the comparison below would
        // prove nothing.
        EXPECT_NE(expected, plain);
        Graphics::cls();
        draw();
        EXPECT_EQ(grabAll(), expected);
    }
}

TEST_F(GraphicsTest, RepaintedBackgroundShowsItsNewPixels) {
    Picture background = windowSizedPicture(0);
    Graphics::cls();
    Graphics::drawImage(background, 0, 0);
    // The picture has now been drawn as a background once, so the painting that follows has to
    // reach whatever was kept from that.
    const std::vector<std::uint32_t> before = grabAll();

    background.lock();
    background.clear(GREEN);
    background.writePixel(3, 4, RED);
    background.unlock();
    Graphics::cls();
    Graphics::drawImage(background, 0, 0);
    EXPECT_EQ(at(0, 0), GREEN);
    EXPECT_EQ(at(3, 4), RED);
    EXPECT_EQ(at(WIDTH - 1, HEIGHT - 1), GREEN);

    // The same picture drawn elsewhere, not as a background, has the new pixels too.
    Graphics::cls();
    // Reading a pixel settles the clear, so the next drawing does not come straight after cls.
    at(0, 0);
    Graphics::drawImage(background, -1, -1);
    // Moved by (-1, -1), the red pixel from (3, 4) shows at (2, 3), and the last column and row of
    // the window are left uncovered and black.
    EXPECT_EQ(at(2, 3), RED);
    EXPECT_EQ(at(3, 4), GREEN);
    EXPECT_EQ(at(WIDTH - 1, HEIGHT - 1), BLACK);
    EXPECT_NE(before, grabAll());
}

TEST_F(GraphicsTest, ClsClearsWhatWasDrawnBefore) {
    Graphics::drawImageRect(pictureOf({"W"}), 0, 0, WIDTH, HEIGHT);
    Graphics::cls();
    EXPECT_EQ(grabAll(), std::vector<std::uint32_t>(WIDTH * HEIGHT, BLACK));
    // The second round draws no visible thing after cls, just an empty text, and then shows the
    // frame. The clear must take effect even so.
    Graphics::drawImageRect(pictureOf({"W"}), 0, 0, WIDTH, HEIGHT);
    Graphics::cls();
    Graphics::drawText("", 0, 0);
    Graphics::flip();
    EXPECT_EQ(grabAll(), std::vector<std::uint32_t>(WIDTH * HEIGHT, BLACK));
}

TEST_F(GraphicsTest, ZeroSizedPictureDrawsNothing) {
    // A default-made picture has no pixels. Stretching it to 10 x 10 must not paint a rectangle
    // either, although the target has a size.
    const Picture empty;
    Graphics::drawImage(empty, 3, 3);
    Graphics::drawImageRect(empty, 0, 0, 10, 10);
    EXPECT_EQ(grabAll(), std::vector<std::uint32_t>(WIDTH * HEIGHT, BLACK));
}

// Pictures are loaded and painted before the window opens, and live on when it closes.
TEST_F(GraphicsOwnDisplayTest, PicturesMadeBeforeTheDisplayDrawFine) {
    // Makes sure that no window is open; closing when there is none is allowed.
    Graphics::closeWindow();
    Picture painted = Picture::blank(2, 1);
    painted.lock();
    painted.writePixel(0, 0, RED);
    painted.writePixel(1, 0, BLUE);
    painted.unlock();
    const Picture loaded = pictureOf({"GW"});
    Graphics::drawImage(painted, 0, 0);  // no display: nothing happens
    Graphics::drawText("A", 0, 0);

    openOffscreen();
    Graphics::drawImage(painted, 1, 1);
    Graphics::drawImage(loaded, 1, 2);
    EXPECT_EQ(grabGrid(0, 0, 4, 4), (Grid{"....", ".RB.", ".GW.", "...."}));
}

TEST_F(GraphicsOwnDisplayTest, APictureDrawnOnOneDisplayDrawsOnTheNext) {
    Picture picture = pictureOf({"RG"});
    openOffscreen();
    Graphics::drawImage(picture, 0, 0);
    // The text is drawn on both displays too, because the font's glyphs have to work on the new
    // display just as the picture does.
    Graphics::drawText("A", 8, 0);
    ASSERT_EQ(grabGrid(0, 0, 3, 1), Grid{"RG."});
    const std::vector<std::uint32_t> firstDisplay = grabAll();
    Graphics::closeWindow();

    openOffscreen();
    ASSERT_EQ(at(0, 0), BLACK);  // really a new surface
    Graphics::drawImage(picture, 0, 0);
    Graphics::drawText("A", 8, 0);
    EXPECT_EQ(grabAll(), firstDisplay);

    // Painting between displays reaches the new one too.
    Graphics::closeWindow();
    // Painted while no display is open, so the new pixel has to be picked up when the picture is
    // drawn on the third one.
    picture.lock();
    picture.writePixel(0, 0, BLUE);
    picture.unlock();
    openOffscreen();
    Graphics::drawImage(picture, 0, 0);
    EXPECT_EQ(grabGrid(0, 0, 3, 1), Grid{"BG."});
}

TEST_F(GraphicsOwnDisplayTest, OpeningAgainWithoutClosingReplacesTheDisplay) {
    Picture picture = pictureOf({"W"});
    openOffscreen();
    Graphics::drawImage(picture, 0, 0);
    // No closeWindow comes before this. The new display is 8 x 8, so the check reads a 4 x 4
    // corner and not grabAll's full size. The white pixel from the first display must be gone from
    // (0, 0).
    openOffscreen(8, 8);
    Graphics::drawImage(picture, 2, 2);
    EXPECT_EQ(grabGrid(0, 0, 4, 4), (Grid{"....", "....", "..W.", "...."}));
}

// Under AddressSanitizer: a picture outliving its display, or dying while a later display is
// open, must not free the texture a second time.
TEST_F(GraphicsOwnDisplayTest, PicturesMayOutliveTheirDisplay) {
    {
        // Declared before the display opens and destroyed at the closing brace, after closeWindow,
        // so it outlives the display it was drawn on.
        Picture outlivesAll = pictureOf({"R"});
        openOffscreen();
        Graphics::drawImage(outlivesAll, 0, 0);
        Graphics::closeWindow();
    }
    Picture fromFirst = pictureOf({"G"});
    openOffscreen();
    Graphics::drawImage(fromFirst, 0, 0);
    // Replaces the first display while fromFirst, which was drawn on it, still exists.
    openOffscreen();
    {
        const Picture drawnOnSecond = pictureOf({"B"});
        Graphics::drawImage(drawnOnSecond, 0, 0);
    }                              // destroyed while its display is open
    fromFirst = pictureOf({"W"});  // the old texture goes while the second display is open
    Graphics::drawImage(fromFirst, 1, 0);
    // The blue pixel stays although the picture that drew it is gone, and the reassigned picture
    // draws its new white one.
    EXPECT_EQ(grabGrid(0, 0, 3, 1), Grid{"BW."});
}

}  // namespace

namespace {

// A picture as loaded from media/ is drawable at once while a window is open, and drawing that
// prepared form looks exactly like drawing the same pixels made drawable on the spot.
TEST_F(GraphicsTest, LoadedPicturesAreDrawableAtOnceAndDrawTheSame) {
    // The picture's path is relative, so this has to come before the load.
    enterSourceTree();
    const Picture loaded = Picture::load("media/present1.png");
    // Has the same size and pixels but is built from memory, so it did not go through load.
    const Picture unprepared(loaded.width(), loaded.height(), loaded.pixels());

    const std::vector<std::uint32_t> fromLoaded =
        drawnOverSettledBlack([&] { Graphics::drawImage(loaded, 10, 20); });
    const std::vector<std::uint32_t> fromUnprepared =
        drawnOverSettledBlack([&] { Graphics::drawImage(unprepared, 10, 20); });
    EXPECT_EQ(fromLoaded, fromUnprepared);
    // Two displays with nothing on them would be equal as well, so the picture is also compared
    // with a bare cleared one.
    EXPECT_NE(fromLoaded, drawnOverSettledBlack([] {})) << "the present was not drawn at all";
}

// Uses no fixture, so it checks for a missing OpenGL and closes its window itself. The neutral
// drawing state comes from the resets in the other tests' TearDown or from the program's start.
TEST(GraphicsNoDisplayTest, PicturesLoadedBeforeTheWindowOpensAreDrawnInIt) {
    if (const std::string missing = openGlMissing(); !missing.empty()) GTEST_SKIP() << missing;
    enterSourceTree();
    // Has to come before the load, since the test is about a picture loaded with no window open.
    Graphics::closeWindow();
    const Picture loaded = Picture::load("media/present1.png");
    openOffscreen();
    const std::vector<std::uint32_t> blank = grabAll();
    Graphics::drawImage(loaded, 0, 0);
    EXPECT_NE(grabAll(), blank) << "the present was not drawn";
    Graphics::closeWindow();
}

}  // namespace

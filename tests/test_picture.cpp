/*
 * Checks how a picture stores its pixels, when it may be painted, what it refuses, and how loading
 * passes a picture on to be prepared. Tests build small pictures from literal values, paint
 * between lock() and unlock(), and read back through pixels() or PlatformTesting::pixel(). Colours
 * are 32-bit values with alpha in the top byte, then red, green and blue. The current preparer and
 * the current display are shared by the whole process, so the tests that change them put them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_preparer.h"
#include "platform/testing.h"
#include "tests/harness.h"

namespace {

constexpr std::uint32_t RED = 0xffff0000;
constexpr std::uint32_t GREEN = 0xff00ff00;
constexpr std::uint32_t SEE_THROUGH_BLUE = 0x800000ff;

TEST(PictureTest, KeepsPixelsRowByRow) {
    // A pixel's index is y * width + x, so (2, 0) is index 2 with value 3, and (0, 1) is index 3
    // with value 4. Different values in every cell make a swap of x and y show up.
    const Picture picture(3, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_EQ(PlatformTesting::pixel(picture, 0, 0), 1u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 2, 0), 3u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 0, 1), 4u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 2, 1), 6u);
}

TEST(PictureTest, PixelsMustMatchTheSize) {
    EXPECT_THROW(Picture(2, 2, {1, 2, 3}), std::logic_error);
    EXPECT_THROW(Picture(2, 2, {1, 2, 3, 4, 5}), std::logic_error);
    // Here -1 * 0 is 0, which equals the number of pixels given, so comparing the counts alone
    // would accept it. The negative side needs a check of its own.
    EXPECT_THROW(Picture(-1, 0, {}), std::logic_error);
    EXPECT_NO_THROW(Picture(0, 0, {}));
}

TEST(PictureTest, BlankIsFullyTransparent) {
    const Picture picture = Picture::blank(4, 3);
    EXPECT_EQ(picture.width(), 4);
    EXPECT_EQ(picture.height(), 3);
    EXPECT_EQ(picture.pixels(), std::vector<std::uint32_t>(12, 0u));
}

TEST(PictureTest, HandleStartsAtTopLeftAndKeepsFractions) {
    Picture picture = Picture::blank(5, 5);
    EXPECT_EQ(picture.handleX(), 0.0f);
    EXPECT_EQ(picture.handleY(), 0.0f);
    picture.setHandle(2.5f, 4.0f);
    EXPECT_EQ(picture.handleX(), 2.5f);
    EXPECT_EQ(picture.handleY(), 4.0f);
}

TEST(PictureTest, SmoothUnlessToldOtherwise) {
    Picture picture = Picture::blank(1, 1);
    EXPECT_TRUE(picture.smooth());
    picture.setSmooth(false);
    EXPECT_FALSE(picture.smooth());
}

TEST(PictureTest, PaintingChangesOnlyTheWrittenPixels) {
    Picture picture = Picture::blank(3, 2);
    picture.lock();
    picture.clear(GREEN);
    picture.writePixel(0, 0, RED);
    // The half transparent colour has to come back with its alpha of 0x80 still in place. That
    // shows writePixel() replaces the green left by clear() and does not blend with it.
    picture.writePixel(2, 1, SEE_THROUGH_BLUE);
    picture.unlock();

    EXPECT_EQ(picture.pixels(), (std::vector<std::uint32_t>{RED, GREEN, GREEN,  //
                                                            GREEN, GREEN, SEE_THROUGH_BLUE}));
}

TEST(PictureTest, PaintingWhileUnlockedIsAProgrammingError) {
    Picture picture = Picture::blank(2, 2);
    EXPECT_THROW(picture.writePixel(0, 0, RED), std::logic_error);
    EXPECT_THROW(picture.clear(RED), std::logic_error);

    picture.lock();
    picture.unlock();
    EXPECT_THROW(picture.writePixel(1, 1, RED), std::logic_error);  // unlock ends the painting
    // All four pixels are still 0, so the refused calls threw before they changed anything.
    EXPECT_EQ(picture.pixels(), std::vector<std::uint32_t>(4, 0u));
}

struct Spot {
    int x, y;
};

void PrintTo(const Spot& spot, std::ostream* os) {
    *os << "(" << spot.x << ", " << spot.y << ")";
}

class PictureOutsideTest : public ::testing::TestWithParam<Spot> {};

TEST_P(PictureOutsideTest, WritingOrReadingOutsideThrows) {
    Picture picture = Picture::blank(4, 3);
    // Locked first, so that the position is the one reason left for the write to be refused.
    picture.lock();
    const Spot spot = GetParam();
    EXPECT_THROW(picture.writePixel(spot.x, spot.y, RED), std::out_of_range);
    EXPECT_THROW(PlatformTesting::pixel(picture, spot.x, spot.y), std::out_of_range);
    picture.unlock();
    // Without a bounds check some of these spots would land on real pixels: in a picture 4 wide,
    // (4, 0) is index 4, which is (0, 1), and (5, 1) is index 9, which is (1, 2).
    EXPECT_EQ(picture.pixels(), std::vector<std::uint32_t>(12, 0u));  // nothing wrapped around
}

INSTANTIATE_TEST_SUITE_P(Spots, PictureOutsideTest,
                         ::testing::Values(Spot{-1, 0}, Spot{0, -1}, Spot{4, 0}, Spot{0, 3},
                                           Spot{4, 3}, Spot{-1, 1} /* would be (3, 0) */,
                                           Spot{5, 1}, Spot{1000000, 1000000}));

TEST(PictureTest, WritesReachTheCornersInside) {
    Picture picture = Picture::blank(4, 3);
    picture.lock();
    // The corners of a 4 x 3 picture are indices 0, 3, 8 and 11, the outermost positions that the
    // bounds check must still let through.
    picture.writePixel(0, 0, 1);
    picture.writePixel(3, 0, 2);
    picture.writePixel(0, 2, 3);
    picture.writePixel(3, 2, 4);
    picture.unlock();
    EXPECT_EQ(PlatformTesting::pixel(picture, 0, 0), 1u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 3, 0), 2u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 0, 2), 3u);
    EXPECT_EQ(PlatformTesting::pixel(picture, 3, 2), 4u);
}

TEST(PictureTest, OutsideWriteNamesThePixelAndTheSize) {
    Picture picture = Picture::blank(4, 3);
    picture.lock();
    try {
        picture.writePixel(7, 1, RED);
        // FAIL() records the failure and returns from the test, so a write that is wrongly
        // accepted cannot pass unnoticed.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("(7, 1)"), std::string::npos) << message;
        EXPECT_NE(message.find("4 x 3"), std::string::npos) << message;
    }
}

TEST(PictureTest, MissingFileIsAPictureErrorNamingTheFile) {
    const std::string path = "/nonexistent/folder/sleigh.png";
    try {
        Picture::load(path);
        FAIL() << "no exception";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

// Keeps what it is handed, standing as the preparer while it lives.
class RecordingPreparer final : public PicturePreparer {
   public:
    // before_ is initialised before the constructor body runs, so it holds the previous preparer
    // and not this one.
    RecordingPreparer() : before_(PicturePreparer::current()) { PicturePreparer::setCurrent(this); }
    ~RecordingPreparer() { PicturePreparer::setCurrent(before_); }
    // A copy would set the previous preparer again when destroyed, perhaps while the original
    // still has to be current, so copying is ruled out.
    RecordingPreparer(const RecordingPreparer&) = delete;
    RecordingPreparer& operator=(const RecordingPreparer&) = delete;

    // Stores a copy, which the test can still inspect after load() has returned.
    void prepare(const Picture& picture) override { prepared.push_back(picture); }

    std::vector<Picture> prepared;

   private:
    PicturePreparer* before_;
};

TEST(PicturePreparerTest, LoadingHandsThePictureToThePreparerOnce) {
    enterSourceTree();
    RecordingPreparer preparer;
    const Picture loaded = Picture::load("media/present1.png");
    // An ASSERT, because the lines below index prepared[0].
    ASSERT_EQ(preparer.prepared.size(), 1u);
    EXPECT_EQ(preparer.prepared[0].width(), loaded.width());
    EXPECT_EQ(preparer.prepared[0].height(), loaded.height());
    EXPECT_EQ(preparer.prepared[0].pixels(), loaded.pixels());
}

class DisplayAsPreparerTest : public testing::TestWithParam<Display::Target> {
   protected:
    // Runs after a failed assertion too, so a display left open or a changed target does not carry
    // over into the next test.
    void TearDown() override {
        Display::close();
        Display::useTarget(Display::Target::WINDOW);
    }
};

// The open display prepares what is loaded, a display opened in its place takes over, and once
// closed none does: a picture loaded afterwards must not reach a display that is gone.
TEST_P(DisplayAsPreparerTest, StandsWhileOpenOnly) {
    Display::useTarget(GetParam());
    Display::open("preparer", 8, 8);
    EXPECT_EQ(PicturePreparer::current(), Display::current());
    // Opened again without a close() in between, so the second display has to replace the first as
    // preparer while the first is still open.
    Display::open("preparer again", 8, 8);
    EXPECT_EQ(PicturePreparer::current(), Display::current());
    Display::close();
    EXPECT_EQ(PicturePreparer::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Targets, DisplayAsPreparerTest,
                         testing::Values(Display::Target::NONE, Display::Target::OFFSCREEN),
                         [](const testing::TestParamInfo<Display::Target>& info) {
                             return info.param == Display::Target::NONE ? "None" : "Offscreen";
                         });

}  // namespace

/*
 * Follows text messages through their life in one static list: Create appends them, updateAll
 * lifts and fades them and drops those that are finished, scrollAll shifts them left, and drawAll
 * paints them. The tests share that list, so counts and last() hold only if it is empty when a
 * test starts. Drawing also goes through global Graphics state, which has to come back unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/message.h"
#include "tests/world_fixture.h"

namespace {

using MessageTest = WorldTest;

TEST_F(MessageTest, IsPostedFullyOpaqueWhereAsked) {
    TMessage::Create("+20s", 0, 255, 0, 435, 300);

    ASSERT_EQ(TMessage::messageList.count(), 1u);
    const TMessage& message = *TMessage::messageList.last();
    EXPECT_EQ(message.text, "+20s");
    EXPECT_EQ(message.red, 0);
    EXPECT_EQ(message.green, 255);
    EXPECT_EQ(message.blue, 0);
    EXPECT_EQ(message.x, 435);
    EXPECT_EQ(message.y, 300);
    // Fading starts at twice full opacity; at 0.01 per update the text stays solid for about 100
    // updates and then fades over about 100 more.
    EXPECT_EQ(message.alpha, 2.0f);
}

// Where a message is posted, and the update that takes it out.
struct Lifetime {
    int y;
    // Counted from 1: the update after which the list is empty.
    int lastUpdate;
};

class MessageLifetimeTest : public WorldTest, public ::testing::WithParamInterface<Lifetime> {};

// From y = 179 the 200th update reaches -21 and removes the message, one update before fading
// would. From 180 the 200th only reaches -20, which still counts as inside, so both limits are
// passed on the 201st.
TEST_P(MessageLifetimeTest, RisesAndFadesUntilItIsGone) {
    TMessage::Create("Game over", 255, 255, 0, 400, GetParam().y);
    const TMessage* message = TMessage::messageList.last();

    int updates = 0;
    // The cap turns a message that never leaves into a failed count instead of an endless loop.
    while (!TMessage::messageList.empty() && updates < 1000) {
        ++updates;
        TMessage::updateAll();
        // Must come before the checks below, since the pointer may no longer be used once the list
        // has let go of its message.
        if (TMessage::messageList.empty()) break;
        ASSERT_EQ(message->y, GetParam().y - updates);
        // The tolerance absorbs the rounding that builds up over repeated float subtraction.
        ASSERT_NEAR(message->alpha, 2.0f - 0.01f * updates, 1e-4f);
        ASSERT_EQ(message->x, 400) << "only the scroll moves it sideways";
    }

    EXPECT_EQ(updates, GetParam().lastUpdate);
}

// Faded out after 201 updates; rising out above y = -20 can come first.
INSTANTIATE_TEST_SUITE_P(Heights, MessageLifetimeTest,
                         ::testing::Values(Lifetime{400, 201}, Lifetime{181, 201},
                                           Lifetime{180, 201}, Lifetime{179, 200}, Lifetime{0, 21},
                                           Lifetime{-19, 2}, Lifetime{-20, 1}));

TEST_F(MessageTest, DriftsLeftSlowerThanTheStreet) {
    TMessage::Create("-10s", 255, 0, 0, 435, 600);
    TMessage::scrollAll();
    TMessage::scrollAll();
    // Two scrolls of 2 pixels each: 435 - 4 = 431.
    EXPECT_EQ(TMessage::messageList.last()->x, 431);
}

TEST_F(MessageTest, MessagesLeavingTogetherLeaveTheOthersAlone) {
    TMessage::Create("first", 255, 255, 255, 0, 400);
    TMessage::Create("risen and faded", 255, 255, 255, 0, -20);
    // Meets both removal conditions in one update, y going to -21 and alpha below 0, yet it must
    // be taken out just once.
    TMessage::messageList.last()->alpha = 0.005f;
    TMessage::Create("faded", 255, 255, 255, 0, 300);
    TMessage::messageList.last()->alpha = 0.0f;
    TMessage::Create("last", 255, 255, 255, 0, 200);
    TMessage::messageList.last()->alpha = 0.01f;  // fades to exactly 0, which is not below 0

    TMessage::updateAll();

    std::vector<std::string> left;
    for (const TMessage* message : liveObjects(TMessage::messageList)) {
        left.push_back(message->text);
        EXPECT_EQ(message->y, message->text == "first" ? 399 : 199);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(TMessage::messageList.count(), 2u);
}

// A message's fade value, and the brightest its ink is drawn over black.
struct Shade {
    float alpha;
    int brightest;
};

class MessageDrawTest : public WorldTest, public ::testing::WithParamInterface<Shade> {};

TEST_P(MessageDrawTest, DrawsInItsColourAtMostFullyOpaqueThenPutsTheStateBack) {
    openOffscreen();
    // Values unlike the message's own colour and fade, so a state left behind by drawing shows up
    // below.
    Graphics::setColor(10, 20, 30);
    Graphics::setAlpha(0.7f);
    TMessage::Create("HHHH", 0, 255, 0, 200, 100);
    TMessage::messageList.last()->alpha = GetParam().alpha;

    TMessage::drawAll();

    int brightest = 0;
    for (int y = 90; y < 130; ++y) {
        for (int x = 190; x < 250; ++x) {
            const std::uint32_t argb = pixel(x, y);
            // Four characters in cells of 8 by 16 pixels, starting at (200, 100); the scan reaches
            // past them on all sides to catch stray ink.
            const bool inTextCells = x >= 200 && x < 232 && y >= 100 && y < 116;
            if (!inTextCells) {
                ASSERT_EQ(argb, OPAQUE_BLACK) << "at " << x << ", " << y;
                continue;
            }
            // The mask leaves out the green byte, so red and blue must be 0 and alpha full.
            ASSERT_EQ(argb & 0xffff00ffu, OPAQUE_BLACK) << "only green ink, at " << x << ", " << y;
            brightest = std::max(brightest, int((argb >> 8) & 0xff));
        }
    }
    // A fade of 0.5 gives about 127 of 255, and 2.0 must look the same as 1.0; the margin allows
    // for rounding in the blend.
    EXPECT_NEAR(brightest, GetParam().brightest, 2);

    EXPECT_EQ(Graphics::colorRed(), 10);
    EXPECT_EQ(Graphics::colorGreen(), 20);
    EXPECT_EQ(Graphics::colorBlue(), 30);
    EXPECT_EQ(Graphics::alpha(), 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Fades, MessageDrawTest,
                         ::testing::Values(Shade{2.0f, 255}, Shade{1.0f, 255}, Shade{0.5f, 127},
                                           Shade{0.0f, 0}));

}  // namespace

#pragma once

// What the tests of the game's kinds share: a world that starts empty and is left empty, pictures
// of one colour and a street built by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/message.h"
#include "effects/snowflake.h"
#include "platform/drawing/graphics.h"
#include "platform/input/input.h"
#include "platform/object_list.h"
#include "platform/pictures/picture.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "scene/scene.h"
#include "shell/program.h"
#include "shell/release_world.h"
#include "shell/screen.h"
#include "tests/harness.h"
#include "world/argue.h"
#include "world/house.h"
#include "world/player_state.h"
#include "world/present.h"

// The kinds keep their objects in type-wide lists: every test starts from an empty world and
// leaves one behind, with the drawing state as the game screen sets it.
class WorldTest : public ::testing::Test {
   protected:
    static constexpr std::uint64_t SEED = 20241224;

    void SetUp() override {
        releaseWorld();
        resetDrawingState();
        Random::seed(SEED);
    }

    void TearDown() override {
        releaseWorld();
        resetDrawingState();
        Graphics::closeWindow();
        PlatformTesting::useTarget(PlatformTesting::Target::WINDOW);
    }

    static void resetDrawingState() {
        Graphics::setColor(255, 255, 255);
        Graphics::setAlpha(1.0f);
        Graphics::setRotation(0.0f);
    }

    // A window-sized surface whose pixels the test reads back, cleared to black.
    static void openOffscreen() {
        PlatformTesting::useTarget(PlatformTesting::Target::OFFSCREEN);
        Graphics::openWindow("test", Scene::WIDTH, Scene::HEIGHT);
        Graphics::cls();
    }

    static std::uint32_t pixel(int x, int y) { return PlatformTesting::pixel(x, y); }
};

// Opaque colours, 0xAARRGGBB.
constexpr std::uint32_t OPAQUE_BLACK = 0xff000000;
constexpr std::uint32_t OPAQUE_WHITE = 0xffffffff;

inline Picture solidPicture(int width, int height, std::uint32_t argb) {
    return Picture(width, height, std::vector<std::uint32_t>(std::size_t(width) * height, argb));
}

// A house placed by hand, without the argue markers that chance may have given it.
inline THouse& addHouse(int x, int y, int badkids) {
    THouse& house = THouse::houseList.add(std::make_unique<THouse>());
    TArgue::removeMarkersOf(house);
    house.x = x;
    house.y = y;
    house.badkids = badkids;
    return house;
}

// The live objects of a kind, oldest first.
template <typename T>
std::vector<T*> liveObjects(ObjectList<T>& list) {
    std::vector<T*> objects;
    list.forEach([&objects](T& object) { objects.push_back(&object); });
    return objects;
}

// The houses' left edges, oldest first.
inline std::vector<int> houseXs() {
    std::vector<int> xs;
    for (const THouse* house : liveObjects(THouse::houseList)) xs.push_back(house->x);
    return xs;
}

inline TMessage* findMessage(const std::string& text) {
    for (TMessage* message : liveObjects(TMessage::messageList)) {
        if (message->text == text) return message;
    }
    return nullptr;
}

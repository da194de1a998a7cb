/*
 * Keeps the street filled: updateAll adds a house once the newest has moved far enough in, and a
 * house takes itself out beyond the left edge. The movement itself comes from scrollAll. Markers
 * point at their house, so both removal and release drop the markers first.
 */
#include "world/house.h"

#include <memory>
#include <string>

#include "platform/platform.h"
#include "world/argue.h"

std::array<Picture, THouse::IMAGECOUNT> THouse::houseImages;
ObjectList<THouse> THouse::houseList;

THouse::THouse()
    : imagenr(Random::rand(0, IMAGECOUNT - 1)),
      x(ENTRY_X),
      y(Random::rand(LOWEST_TOP, HIGHEST_TOP)),
      badkids(Random::rand(1, BAD_KIDS_ONE_IN) == 1 ? 1 : 0) {
    // A marker reads the house's x and y as it is created, so this has to wait until the
    // initializers have set them.
    if (badkids == 1) {
        for (int i = 0; i < MARKERS_PER_BAD_HOUSE; ++i) TArgue::Create(*this);
    }
}

void THouse::init() {
    for (int k = 1; k <= IMAGECOUNT; ++k) {
        houseImages[k - 1] = Picture::load("media/house" + std::to_string(k) + ".png");
    }
}

bool THouse::needsNewHouse() {
    // Tested first because the next line reads the last house, which an empty list does not have.
    if (houseList.empty()) return true;
    return houseList.count() < MAX_HOUSES && houseList.last()->x < NEXT_HOUSE_X;
}

void THouse::updateAll() {
    if (needsNewHouse()) houseList.add(std::make_unique<THouse>());
    houseList.forEach([](THouse& house) { house.update(); });
}

void THouse::scrollAll() {
    houseList.forEach([](THouse& house) { house.scroll(); });
}

void THouse::drawAll() {
    houseList.forEach([](THouse& house) { house.draw(); });
}

void THouse::releaseAll() {
    TArgue::releaseAll();
    houseList.clear();
    houseImages = {};
}

void THouse::update() {
    if (x < LEAVE_X) {
        // Its markers leave with it, so no list grows however long a game runs.
        TArgue::removeMarkersOf(*this);
        houseList.remove(this);
    }
}

void THouse::scroll() {
    x -= SCROLL_PER_STEP;
}

void THouse::draw() const {
    Graphics::drawImage(houseImages[imagenr], static_cast<float>(x), static_cast<float>(y));
}

/*
 * Moves, fades and draws the argue markers, which live in one shared list. init loads their
 * pictures before anything is drawn; updateAll then animates the markers, while scrollAll
 * separately shifts them with the street. A marker keeps a plain pointer to its house and reads
 * the position through it at every reappearance, so it must be removed before the house is
 * destroyed.
 */
#include "world/argue.h"

#include <memory>
#include <string>

#include "platform/platform.h"
#include "world/house.h"

std::array<Picture, TArgue::IMAGECOUNT> TArgue::argueImages;
ObjectList<TArgue> TArgue::argueList;

TArgue::TArgue(THouse& house) : imagenr(Random::rand(0, IMAGECOUNT - 1)), house(&house) {
    placeNearHouse();
    // Each marker starts at its own opacity, so the three of a house fade out of step.
    alpha = static_cast<float>(Random::rnd(0, 1));
}

void TArgue::init() {
    for (int k = 1; k <= IMAGECOUNT; ++k) {
        Picture& picture = argueImages[k - 1];
        picture = Picture::load("media/argue" + std::to_string(k) + ".png");
        picture.setHandle(picture.width() * 0.5f, picture.height() * 0.5f);
    }
}

void TArgue::Create(THouse& house) {
    argueList.add(std::make_unique<TArgue>(house));
}

void TArgue::updateAll() {
    argueList.forEach([](TArgue& marker) { marker.update(); });
}

void TArgue::scrollAll() {
    argueList.forEach([](TArgue& marker) { marker.scroll(); });
}

void TArgue::drawAll() {
    argueList.forEach([](TArgue& marker) { marker.draw(); });
}

void TArgue::releaseAll() {
    argueList.clear();
    // The pictures go too, so init must run again before markers are drawn.
    argueImages = {};
}

void TArgue::removeMarkersOf(const THouse& house) {
    argueList.forEach([&house](TArgue& marker) {
        if (marker.house == &house) argueList.remove(&marker);
    });
}

void TArgue::placeNearHouse() {
    x = Random::rand(house->x + NEAREST_OFFSET, house->x + FARTHEST_OFFSET);
    y = Random::rand(house->y + NEAREST_OFFSET, house->y + FARTHEST_OFFSET);
}

void TArgue::update() {
    y -= RISE_PER_STEP;
    rotation += SPIN_PER_STEP;
    // 355 + 5 gives 360, which wraps to 0.
    if (rotation >= FULL_TURN) rotation = 0;
    alpha -= FADE_PER_STEP;
    // From full opacity a fade lasts about 100 steps, a rise of some 300 pixels; the marker then
    // reappears near where its house is now.
    if (alpha < 0) {
        alpha = 1.0f;
        placeNearHouse();
    }
}

void TArgue::scroll() {
    x -= THouse::SCROLL_PER_STEP;  // with the houses
}

void TArgue::draw() const {
    const DrawingStateGuard kept(DrawingStateGuard::ROTATION | DrawingStateGuard::OPACITY);
    Graphics::setRotation(static_cast<float>(rotation));
    Graphics::setAlpha(alpha);
    Graphics::drawImage(argueImages[imagenr], static_cast<float>(x), static_cast<float>(y));
}

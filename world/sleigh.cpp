/*
 * Draws the sleigh and turns Space hits into a present starting at (430, 120) with the default
 * position and offsets.
 */
#include "world/sleigh.h"

#include "platform/platform.h"
#include "world/present.h"

TSleigh::TSleigh() : image(Picture::load("media/sleigh.png")) {}

void TSleigh::update() {
    if (Input::keyHits(KEY_SPACE) != 0) TPresent::Create(x + throw_x, y + throw_y);
}

void TSleigh::draw() const {
    Graphics::drawImage(image, static_cast<float>(x), static_cast<float>(y));
}

/*
 * Runs a snowfall that refills itself: init scatters the first flakes down the window's height,
 * and updateAll moves them and adds a new one at the top when the count falls short. Create has
 * each flake's picture painted once, and draw only turns that picture. The flakes live in one
 * shared list, which owns them until they remove themselves or releaseAll empties it.
 */
#include "effects/snowflake.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/platform.h"

namespace {
double sinDeg(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180.0);
}
double cosDeg(double degrees) {
    return std::cos(degrees * std::numbers::pi / 180.0);
}
}  // namespace

ObjectList<TSnowflake> TSnowflake::snowflakeList;

void TSnowflake::init() {
    for (int i = 0; i < FLAKE_COUNT; ++i) Create(0, Random::rand(0, FIRST_FALL_DEPTH));
}

void TSnowflake::Create(int x, int y) {
    const int size = Random::rand(MIN_SIZE, MAX_SIZE);
    auto flake = std::make_unique<TSnowflake>();
    flake->image = Picture::blank(size, size);
    flake->image.setHandle(static_cast<float>(size / 2), static_cast<float>(size / 2));
    flake->x = static_cast<float>(x == 0 ? Random::rand(0, Scene::WIDTH) : x);
    flake->y = static_cast<float>(y);
    // The sway depends on height, so without an offset of its own each flake would sway in step
    // with others at the same height.
    flake->siny = Random::rand(0, 360);
    flake->rotation = 0;
    flake->makeflake(size);
    snowflakeList.add(std::move(flake));
}

void TSnowflake::updateAll() {
    snowflakeList.forEach([](TSnowflake& flake) { flake.update(); });
    // At most one flake is added per step, so a larger shortfall fills up over several steps.
    if (snowflakeList.count() < FLAKE_COUNT) Create(0, 0);
}

void TSnowflake::drawAll() {
    snowflakeList.forEach([](TSnowflake& flake) { flake.draw(); });
}

void TSnowflake::releaseAll() {
    snowflakeList.clear();
}

void TSnowflake::makeflake(int size) {
    const int half = size / 2;
    image.lock();
    image.clear(TRANSPARENT);
    image.writePixel(half, half, CENTRE_DOT);
    const int arms = Random::rand(MIN_ARMS, MAX_ARMS);
    // Whole degrees between arms: seven arms leave a wider gap between the last and the first.
    const int armStep = 360 / arms;
    for (int a = 1; a <= arms; ++a) {
        const double angle = a * armStep;
        // Stopping at half - 2 keeps arm pixels inside the picture without a bounds check: size 25
        // gives half = 12 and arms of 10 pixels, reaching from 2 to 22.
        for (int j = 1; j <= half - 2; ++j) {
            const int px = static_cast<int>(half + sinDeg(angle) * j);
            const int py = static_cast<int>(half + cosDeg(angle) * j);
            image.writePixel(px, py, ARM);
            if (j % BRANCH_EVERY != 0) continue;
            for (int k = 1; k <= j / 2; ++k) {
                // Both branches lean outward, 60 degrees to either side of the arm. They can leave
                // the picture, hence the checks: at size 25 the one from j = 10 is 5 long and ends
                // about 13 pixels from the centre.
                const int bx = static_cast<int>(px - cosDeg(angle + BRANCH_ANGLE) * k);
                const int by = static_cast<int>(py + sinDeg(angle + BRANCH_ANGLE) * k);
                if (bx >= 0 && bx < size && by >= 0 && by < size) image.writePixel(bx, by, ARM);
                // The second branch keeps one pixel further from the right and bottom edges.
                const int cx = static_cast<int>(px + cosDeg(angle - BRANCH_ANGLE) * k);
                const int cy = static_cast<int>(py - sinDeg(angle - BRANCH_ANGLE) * k);
                if (cx >= 0 && cx < size - 1 && cy >= 0 && cy < size - 1) {
                    image.writePixel(cx, cy, ARM);
                }
            }
        }
    }
    image.unlock();
}

void TSnowflake::update() {
    y += FALL_PER_STEP;
    if (y > BOTTOM_LIMIT) remove();
    // Two neighbouring sines: a sway with a period of 360 steps, at most 2 pixels per step.
    const double phase = static_cast<double>(y) + siny;
    // The steps add up to a swing about 229 pixels wide, and x is not held inside the window.
    x = static_cast<float>(x + sinDeg(phase - 1) + sinDeg(phase));
    rotation += 1;
}

void TSnowflake::draw() const {
    const DrawingStateGuard kept(DrawingStateGuard::ROTATION);
    Graphics::setRotation(static_cast<float>(rotation));
    Graphics::drawImage(image, x, y);
}

void TSnowflake::remove() {
    snowflakeList.remove(this);
}

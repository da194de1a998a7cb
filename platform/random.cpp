/*
 * Draws whole and real numbers from one shared 64-bit Mersenne Twister, so each draw shifts what
 * later draws of either kind return.
 */
#include "platform/random.h"

#include <random>

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine;
    return engine;
}
}  // namespace

void Random::seed(std::uint64_t value) {
    generator().seed(value);
}

// lo must not exceed hi.
int Random::rand(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(generator());
}

double Random::rnd(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(generator());
}

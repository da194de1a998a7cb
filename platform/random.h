#pragma once

#include <cstdint>

// The one random generator of the whole game. Seeded once at start from the clock; a test seeds
// it with a fixed value to replay a street exactly.
class Random {
   public:
    static void seed(std::uint64_t value);

    // A whole number from lo to hi, both included.
    static int rand(int lo, int hi);

    // A real number from lo up to, but not including, hi.
    static double rnd(double lo, double hi);
};

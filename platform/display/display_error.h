#pragma once

#include <stdexcept>

// The window (or an offscreen surface) could not be made.
class DisplayError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

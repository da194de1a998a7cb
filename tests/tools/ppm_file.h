#pragma once

#include <optional>
#include <string>

#include "tests/tools/scene_judge.h"

// Reads a binary PPM (P6, 8 bits a channel), as tests/tools/look, grim -t ppm and ImageMagick
// write them; nothing when the file is missing, of another kind or cut short.
std::optional<WindowPicture> readPpm(const std::string& path);

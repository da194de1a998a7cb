#pragma once

#include <cstdint>
#include <filesystem>

// Writes a well-formed PNG of width x height 1-bit grey pixels, streamed row by row so no
// picture-sized buffer is needed. The first half of each row is noise and the rest black, so the
// file holds about width * height / 16 bytes: 20000 x 20000 pixels make about 25 MB.
void writeNoisePng(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height);

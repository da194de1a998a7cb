/*
 * Parses the header field by field from a binary stream, then takes all pixel bytes in one read,
 * giving up with an empty optional at the first check that fails.
 */
#include "tests/tools/ppm_file.h"

#include <cctype>
#include <fstream>

namespace {

constexpr int MAX_VALUE = 255;
constexpr int CHANNELS = 3;

// Skips white space and # comments up to the next field of the header.
void skipToField(std::istream& in) {
    while (in) {
        const int next = in.peek();
        if (next == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (std::isspace(next)) {
            in.get();
        } else {
            return;
        }
    }
}

}  // namespace

std::optional<WindowPicture> readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    // A file that did not open leaves magic empty, so it is refused here too.
    if (magic != "P6") return std::nullopt;
    WindowPicture picture;
    int maxValue = 0;
    skipToField(in);
    in >> picture.width;
    skipToField(in);
    in >> picture.height;
    skipToField(in);
    in >> maxValue;
    // A failed extraction leaves the stream failed, so this one test covers all three numbers.
    if (!in || picture.width <= 0 || picture.height <= 0 || maxValue != MAX_VALUE) {
        return std::nullopt;
    }
    // Not skipToField: the first pixel bytes may themselves equal white space or '#'.
    in.get();  // the one white space character that ends the header
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * CHANNELS);
    in.read(reinterpret_cast<char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(picture.rgb.size())) return std::nullopt;
    return picture;
}

// Loading is where the picture meets its decoder and the open display; it lives apart from
// picture.cpp so that pictures themselves depend on neither.
#include "platform/display.h"
#include "platform/host_turn.h"
#include "platform/picture.h"
#include "platform/png_decoder.h"

Picture Picture::load(const std::string& path) {
    // The game loads its pictures one after another at its start: each is a step of its own.
    letHostRun();
    try {
        DecodedImage image = PngDecoder::decodeFile(path);
        Picture picture(image.width, image.height, std::move(image.argb));
        // A house first drawn in play would cost its frame a copy of the whole picture. The copy
        // is a step of its own too.
        if (Display* display = Display::current()) {
            letHostRun();
            display->prepare(picture);
        }
        return picture;
    } catch (const PngError& error) {
        throw PictureError(error.what());
    }
}

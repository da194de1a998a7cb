// Loading is where the picture meets its decoder and its preparer; it lives apart from
// picture.cpp so that pictures themselves depend on neither.
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_preparer.h"
#include "platform/pictures/png_decoder.h"

Picture Picture::load(const std::string& path) {
    try {
        DecodedImage image = PngDecoder::decodeFile(path);
        Picture picture(image.width, image.height, std::move(image.argb));
        // A house first drawn in play would cost its frame a copy of the whole picture.
        if (PicturePreparer* preparer = PicturePreparer::current()) preparer->prepare(picture);
        return picture;
    } catch (const PngError& error) {
        throw PictureError(error.what());
    }
}

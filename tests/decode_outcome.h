#pragma once

#include <optional>
#include <string>

#include "platform/pictures/png_decoder.h"

// What one decoding came to: the picture, or the decoder's reason for refusing the bytes. Shared
// by the fixture tests and the fuzz target, which both decode the same bytes from memory and
// from a file and compare.
struct DecodeOutcome {
    std::optional<DecodedImage> image;
    std::string refusal;
};

template <typename Decode>
DecodeOutcome attemptDecode(Decode decode) {
    DecodeOutcome outcome;
    try {
        outcome.image = decode();
    } catch (const PngError& error) {
        outcome.refusal = error.what();
    }
    return outcome;
}

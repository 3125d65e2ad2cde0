#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "intake/LoadPicture.h"
#include "platform/PictureError.h"

namespace quib {

// Feeds one fuzzer input to a decoder as a whole file, as the program loads
// pictures for the quality conversion (an embedded colour profile goes
// through Little CMS): cropped, then scaled, to fit when the input's length
// is even and to fill when it is odd, so that mutations reach both scalings
// (and the shrinking of a large JPEG while it is decoded) at twice the cost
// of the crop alone, not three times. Refusing the file with a PictureError
// is a proper answer; any other exception escapes and ends the run as a
// finding, as do crashes and sanitizer reports.
inline int FuzzDecoder(const std::uint8_t* data, std::size_t size, PictureDecoder decode) {
    for (const Fit fit : {Fit::Crop, size % 2 == 0 ? Fit::Scale : Fit::Fill}) {
        ScreenPicture picture;
        try {
            DecodeOntoScreen({data, size}, "fuzz input", decode, fit, EmbeddedProfile::ConvertToSrgb, picture);
        } catch (const PictureError&) {
        }
    }
    return 0;
}

}  // namespace quib

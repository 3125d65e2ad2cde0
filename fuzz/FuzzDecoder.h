#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "intake/CropToScreenSink.h"
#include "intake/ProfileToSrgbSink.h"
#include "platform/PictureError.h"

namespace quib {

// Feeds one fuzzer input to a decoder as a whole file, into the sinks the
// program loads pictures with for the quality conversion: an embedded colour
// profile goes through Little CMS. Refusing the file with a PictureError is a
// proper answer; any other exception escapes and ends the run as a finding,
// as do crashes and sanitizer reports.
template <typename Decode>
int FuzzDecoder(const std::uint8_t* data, std::size_t size, Decode decode) {
    ScreenPicture picture;
    CropToScreenSink sink(picture);
    ProfileToSrgbSink toSrgb(sink);
    try {
        decode(std::span<const std::uint8_t>(data, size), "fuzz input", toSrgb);
    } catch (const PictureError&) {
    }
    return 0;
}

}  // namespace quib

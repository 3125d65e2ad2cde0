#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PictureError.h"

namespace quib {

// The work one frame may cause: every pixel of it is decoded, whatever part
// is kept. At this size a frame takes a few seconds.
inline constexpr std::int64_t kMaxFramePixels = std::int64_t{1} << 30;
// Decoders hold a few whole rows (libpng two, of up to 8 bytes a pixel), so
// the width bounds their memory.
inline constexpr std::int64_t kMaxFrameWidth = 1'000'000;

// Embedded colour profiles larger than this are ignored. Real ones are a few
// hundred bytes (matrix profiles) to a few hundred kilobytes (printer
// tables); decoders check a profile's declared size against this before
// holding it.
inline constexpr std::size_t kMaxColorProfileBytes = std::size_t{4} << 20;

inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxFrameWidth && height <= kMaxFramePixels &&
           width * height <= kMaxFramePixels;
}

inline void RequireAllowedSize(std::int64_t width, std::int64_t height, std::string_view file) {
    if (!PictureSizeAllowed(width, height))
        throw PictureError(PictureError::Kind::TooLarge,
                           "Picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")",
                           file);
}

}  // namespace quib

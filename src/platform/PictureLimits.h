#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PictureError.h"

namespace quib {

// Pictures beyond these sizes are refused before anything large is
// allocated: the decoded raster takes 4 bytes a pixel.
inline constexpr std::int64_t kMaxPictureSide = 32768;
inline constexpr std::int64_t kMaxPicturePixels = 64 * 1024 * 1024;  // 256 MiB of raster

inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

inline void RequireAllowedSize(std::int64_t width, std::int64_t height, std::string_view file) {
    if (!PictureSizeAllowed(width, height))
        throw PictureError(PictureError::Kind::TooLarge,
                           "Picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")",
                           file);
}

}  // namespace quib

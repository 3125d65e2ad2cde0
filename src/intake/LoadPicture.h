#pragma once

#include <optional>
#include <string>

#include "zx/Attributes.h"
#include "zx/ScreenPicture.h"

namespace quib {

struct LoadedPicture {
    ScreenPicture picture;
    Background proposal = Background::Black;  // from the surface's bottom-right pixel
};

// Where a picture larger than the screen is cut: its pixel (cropX, cropY)
// lands on surface pixel (0, 0).
struct CropOffsets {
    int cropX = 0;
    int cropY = 0;
};

// Centres a picture larger than 256x192 (the odd extra column or row is cut
// on the right or at the bottom) and clamps the size to the screen.
CropOffsets FitToScreen(int& width, int& height);

// Reads a BMP, GIF or PNG file, told by its first bytes, onto fresh white
// surfaces. Nothing when the file does not exist or is none of the three;
// decoding errors are thrown as PictureError.
std::optional<LoadedPicture> LoadPicture(const std::string& path);

}  // namespace quib

#pragma once

#include <optional>
#include <string>

#include "intake/CropToScreenSink.h"
#include "zx/Attributes.h"
#include "zx/ScreenPicture.h"

namespace quib {

struct LoadedPicture {
    ScreenPicture picture;
    Background proposal = Background::Black;  // from the surface's bottom-right pixel
};

// Why a file gave no picture.
enum class NotLoaded {
    Missing,         // no such file, or a directory
    NotRegularFile,  // a FIFO, a device, a socket: never read
    NotAPicture,     // none of the four by its first bytes
};

struct PictureLoad {
    std::optional<LoadedPicture> loaded;
    NotLoaded reason = NotLoaded::Missing;  // when nothing was loaded
};

// Reads a BMP, GIF, PNG or JPEG file, told by its first bytes, onto fresh white
// surfaces; the file is mapped, never read whole into memory, and only the
// part that lands on the screen is kept. Decoding errors, and a picture
// file that cannot be opened, are thrown as PictureError.
PictureLoad LoadPicture(const std::string& path);

}  // namespace quib

#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/DecodedPicture.h"

namespace quib {

// One image of a GIF: its place on the logical screen and its pixels in the
// colours of its own table (local, else global). `picture.drawn` marks the
// pixels that do not hold the image's transparent index (empty when it has
// none); `picture.pixels` shows every pixel in its table colour regardless.
struct GifImage {
    int left = 0;
    int top = 0;
    DecodedPicture picture;
};

struct GifPicture {
    int width = 0;         // logical screen, enlarged to cover every image
    int height = 0;
    int imageCount = 0;    // every image in the file
    std::vector<GifImage> images;  // the first two images at most: all the program draws
};

// Decodes a whole GIF file held in memory. Throws PictureError, with `name`
// in the message.
GifPicture DecodeGif(std::span<const std::uint8_t> file, std::string_view name);

}  // namespace quib

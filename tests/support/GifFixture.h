#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// Builds a GIF byte by byte, so that a test can also make files that no
// encoder would write: pixel indices past the colour table, images without
// any table, images outside the logical screen, images short of data.
struct GifFixture {
    struct Image {
        int left = 0;
        int top = 0;
        int width = 1;
        int height = 1;
        bool interlaced = false;              // rows are then stored in the four-pass order
        std::vector<Rgb> localTable;          // empty: none
        std::optional<int> transparentIndex;  // writes a graphic control block before the image
        int codeSize = 0;                     // LZW minimum code size; 0: enough bits for the table, at least 2
        // Row by row from the top; fewer than width x height values leave
        // the image short of pixels.
        std::vector<std::uint8_t> pixels;
    };

    int width = 1;  // logical screen
    int height = 1;
    std::vector<Rgb> globalTable;  // empty: none
    std::vector<Image> images;
    bool trailer = true;

    std::vector<std::uint8_t> bytes() const;
};

}  // namespace quib::test

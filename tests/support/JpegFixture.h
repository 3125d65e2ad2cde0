#pragma once

#include <cstdint>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// Builds a JPEG in memory with libjpeg's encoder, so that a test states the
// colour space, coding and segments it needs.
struct JpegFixture {
    enum class Ink { None, Cmyk, InvertedCmyk };  // CMYK as plain ink amounts, or inverted as Adobe's writers store it

    Raster picture{};  // the stored pixels
    bool grey = false;
    Ink ink = Ink::None;
    bool progressive = false;
    int restartRows = 0;      // a restart marker after every this many rows of blocks
    bool fullChroma = false;  // 4:4:4 instead of the usual 4:2:0
    int quality = 95;
    int orientationTag = 0;                    // an Exif segment with this orientation; 0: none
    std::vector<std::uint8_t> colorProfile{};  // an ICC profile in APP2 segments

    std::vector<std::uint8_t> bytes() const;

    // The payload of an APP1 segment holding only an orientation tag.
    static std::vector<std::uint8_t> ExifSegment(int orientationTag, bool bigEndian = true);
    // The file with the size in its frame header (SOF) replaced.
    static std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> file, int width, int height);
};

// A picture of solid 16 x 16 blocks, each its own colour, `columns` x `rows`
// blocks: every way of turning it looks different.
Raster BlockPicture(int columns, int rows);
// The colour of block (column, row) of BlockPicture.
Rgb BlockColor(int column, int row);
// Smooth gradients with some texture: colours vary in every direction.
Raster PhotoLikePicture(int width, int height);

}  // namespace quib::test

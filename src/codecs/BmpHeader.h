#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Raster.h"

namespace quib {

enum class BmpCompression { None, Rle8, Rle4, BitFields };

// What the file header, the info header (any of its versions) and the bit
// masks say about a BMP file, checked for consistency.
struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // number of rows, always positive
    bool topDown = false;     // rows stored top row first (negative height in the file)
    int bitCount = 0;         // 1, 2, 4, 8, 16, 24 or 32
    BmpCompression compression = BmpCompression::None;
    // Red, green and blue masks of a 16- or 32-bit pixel; the defaults
    // (5-5-5 and 8-8-8) unless the file declares bit fields.
    std::array<std::uint32_t, 3> masks{};
    std::uint32_t sizeImage = 0;     // biSizeImage, 0 when the file leaves it open
    std::uint32_t offBits = 0;       // bfOffBits, as stored
    std::size_t tableOffset = 0;     // where the colour table starts
    std::size_t tableEntries = 0;    // at most 256
    std::size_t tableEntrySize = 4;  // 3 with the 12-byte header
    // An ICC profile embedded by a 124-byte header, within the file; empty
    // when there is none, or when it lies outside the file or is larger than
    // kMaxColorProfileBytes. A linked profile (a file name) is never read.
    std::span<const std::uint8_t> colorProfile{};

    // Bytes of one stored row of uncompressed pixels, padded to 32 bits.
    std::uint64_t rowStride() const;
};

// Reads and checks the headers. Throws PictureError "Bitmap image is not
// valid" for anything this decoder cannot use.
BmpHeader ReadBmpHeader(std::span<const std::uint8_t> file, std::string_view name);

// The colours of a BMP's colour table, always 256 of them so that any 8-bit
// index can be looked up without a check. Entries the table does not have
// (a short table, or a file that ends inside it) are black.
using BmpPalette = std::array<Rgb, 256>;

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> file, const BmpHeader& header);

}  // namespace quib

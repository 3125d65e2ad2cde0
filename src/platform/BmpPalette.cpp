#include "platform/BmpPalette.h"

#include <algorithm>

namespace quib {

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> file, const BmpHeader& header) {
    BmpPalette palette{};
    if (header.bitCount > 8 || header.tableOffset >= file.size()) return palette;
    const std::size_t inFile = (file.size() - header.tableOffset) / header.tableEntrySize;
    const std::size_t count = std::min({header.tableEntries, inFile, std::size_t{1} << header.bitCount});
    const std::uint8_t* entry = file.data() + header.tableOffset;
    for (std::size_t i = 0; i < count; ++i, entry += header.tableEntrySize) {
        // Stored blue, green, red.
        palette[i] = static_cast<Rgb>(entry[2]) | static_cast<Rgb>(entry[1]) << 8 | static_cast<Rgb>(entry[0]) << 16;
    }
    return palette;
}

}  // namespace quib

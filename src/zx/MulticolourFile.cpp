#include "zx/MulticolourFile.h"

#include <algorithm>

#include "platform/Paths.h"
#include "zx/MulticolourProgram.h"

namespace quib {

std::string MulticolourExtension(int cellHeight) {
    return cellHeight == 1 ? ".mlt" : cellHeight == 2 ? ".ifl" : ".mc4";
}

std::vector<std::uint8_t> EncodeMulticolourFile(const MulticolourScreen& screen) {
    std::vector<std::uint8_t> file(screen.bitmap.begin(), screen.bitmap.end());
    file.insert(file.end(), screen.attributes.begin(), screen.attributes.end());
    return file;
}

std::optional<MulticolourScreen> DecodeMulticolourFile(std::span<const std::uint8_t> file, std::string_view path) {
    const std::string extension = UpperAscii(ExtensionOf(path));
    for (const int cellHeight : {1, 2, 4}) {
        MulticolourScreen screen(cellHeight);
        if (UpperAscii(MulticolourExtension(cellHeight)) != extension ||
            file.size() != screen.bitmap.size() + screen.attributes.size())
            continue;
        std::copy_n(file.begin(), screen.bitmap.size(), screen.bitmap.begin());
        std::copy(file.begin() + static_cast<std::ptrdiff_t>(screen.bitmap.size()), file.end(), screen.attributes.begin());
        return screen;
    }
    return std::nullopt;
}

std::vector<std::uint8_t> MulticolourPaletteEntries(const MulticolourScreen& screen) {
    const FineColumns fine = MulticolourColumns(screen.cellHeight);
    std::vector<std::uint8_t> entries;
    entries.reserve(static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* line = screen.bitmap.data() + kCellColumns * ScreenRowOfSlot(y);
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint8_t attribute = ShownAttribute(screen, fine, y, x / 8);
            const int colour = line[x / 8] & (0x80 >> (x % 8)) ? attribute & 7 : attribute >> 3 & 7;
            entries.push_back(static_cast<std::uint8_t>(colour + (attribute & 0x40 ? 8 : 0)));
        }
    }
    return entries;
}

Raster MulticolourRaster(const MulticolourScreen& screen, const DisplayPalette& palette) {
    const std::vector<std::uint8_t> entries = MulticolourPaletteEntries(screen);
    Raster raster(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            raster.setPixel(x, y, palette.colors[entries[static_cast<std::size_t>(y * kScreenWidth + x)]]);
    return raster;
}

}  // namespace quib

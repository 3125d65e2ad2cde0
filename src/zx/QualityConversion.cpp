#include "zx/QualityConversion.h"

#include "zx/FlashCells.h"
#include "zx/ScreenWriter.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

// The color a cell's attribute shows for a pixel of the given code, as
// the writer sorts it: INK for the INK base color, PAPER for any other.
Rgb ShownColor(ColorCode pixel, std::uint8_t attribute) {
    const int base = IsInkPixel(pixel, attribute) ? attribute & 7 : (attribute >> 3) & 7;
    return ZXPalette[base + (attribute & kBrightFlag ? 8 : 0)];
}

void ShowAsExact(const Raster& surface, QualityScreen& result) {
    ColorCode codes[kScreenWidth];
    for (int y = 0; y < kScreenHeight; ++y) {
        NearestZXColors(surface.row(y), kScreenWidth, codes);
        const std::uint8_t* attributes = result.attributes.data() + kCellColumns * (y / 8);
        Rgb* row = result.screen.row(y);
        for (int x = 0; x < kScreenWidth; ++x) row[x] = ShownColor(codes[x], attributes[x / 8]);
    }
}

CellArea AreaOf(const Raster& surface, int columns, int rows, Dithering dithering) {
    CellArea area;
    area.columns = columns;
    area.rows = rows;
    const std::size_t pixels = static_cast<std::size_t>(area.width()) * area.height();
    area.oklab.resize(pixels);
    area.srgb.resize(pixels);
    for (int y = 0; y < area.height(); ++y) {
        const Rgb* row = surface.row(y);
        for (int x = 0; x < area.width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * area.width() + x;
            area.srgb[i] = SrgbOf(row[x]);
            if (dithering == Dithering::None) area.oklab[i] = OklabOf(row[x]);
        }
    }
    area.colors.resize(static_cast<std::size_t>(columns) * rows);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            CellPixels cell;
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx) {
                    const std::size_t i = static_cast<std::size_t>(8 * cy + dy) * area.width() + 8 * cx + dx;
                    cell.set(8 * dy + dx, area.oklab[i], area.srgb[i]);
                }
            area.colors[static_cast<std::size_t>(cy) * columns + cx] =
                dithering == Dithering::None ? ChooseSharpCell(cell) : ChooseMixedCell(cell);
        }
    return area;
}

}  // namespace

QualityScreen ConvertQuality(const ScreenPicture& picture, Background background, Dithering dithering) {
    QualityScreen result;
    result.attributes.fill(DefaultAttribute(background));
    ShowAsExact(picture.frame, result);

    const int columns = (picture.width + 7) / 8, rows = (picture.height + 7) / 8;
    const CellArea area = AreaOf(picture.frame, columns, rows, dithering);
    const std::vector<std::uint8_t> second = ShowSecondColor(area, dithering);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const CellColors& c = area.colors[static_cast<std::size_t>(cy) * columns + cx];
            result.attributes[kCellColumns * cy + cx] =
                CellAttributeOfCodes(CodeOfEntry(c.first), CodeOfEntry(c.second), background);
        }
    for (int y = 0; y < area.height(); ++y) {
        Rgb* row = result.screen.row(y);
        for (int x = 0; x < area.width(); ++x) {
            const CellColors& c = area.cellOf(x, y);
            row[x] = ZXPalette[second[static_cast<std::size_t>(y) * area.width() + x] ? c.second : c.first];
        }
    }
    if (picture.hasFlash) MarkFlashCells(result.attributes, picture);
    return result;
}

}  // namespace quib

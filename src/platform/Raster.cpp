#include "platform/Raster.h"

#include <algorithm>
#include <cstring>

namespace quib {

Raster::Raster(int width, int height, Rgb fill)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill & 0xFFFFFF) {
}

void Raster::reset(int width, int height) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhite);
}

// Walks the rows of source that land inside this raster and hands each
// overlapping run to copyRow(destination, source row, first source column, count).
template <typename CopyRow>
void Raster::drawRows(const Raster& source, int x, int y, CopyRow copyRow) {
    const long left = std::max<long>(0, x);
    const long top = std::max<long>(0, y);
    const long right = std::min<long>(width_, static_cast<long>(x) + source.width_);
    const long bottom = std::min<long>(height_, static_cast<long>(y) + source.height_);
    if (left >= right || top >= bottom) return;
    const int sourceX = static_cast<int>(left - x);
    const int count = static_cast<int>(right - left);
    for (long ty = top; ty < bottom; ++ty) {
        const int sourceY = static_cast<int>(ty - y);
        copyRow(row(static_cast<int>(ty)) + left, sourceY, sourceX, count);
    }
}

void Raster::draw(const Raster& source, int x, int y) {
    drawRows(source, x, y, [&](Rgb* target, int sourceY, int sourceX, int count) {
        std::memcpy(target, source.row(sourceY) + sourceX, static_cast<std::size_t>(count) * sizeof(Rgb));
    });
}

void Raster::draw(const Raster& source, std::span<const std::uint8_t> drawn, int x, int y) {
    if (drawn.empty()) return draw(source, x, y);
    drawRows(source, x, y, [&](Rgb* target, int sourceY, int sourceX, int count) {
        const Rgb* from = source.row(sourceY) + sourceX;
        const std::uint8_t* mask = drawn.data() + source.index(sourceX, sourceY);
        for (int i = 0; i < count; ++i) {
            if (mask[i]) target[i] = from[i];
        }
    });
}

}  // namespace quib

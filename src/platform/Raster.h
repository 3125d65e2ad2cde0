#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quib {

// A 24-bit colour as the work surface hands it out: red in bits 0-7, green in
// bits 8-15, blue in bits 16-23, top byte zero.
using Rgb = std::uint32_t;

inline constexpr Rgb kWhite = 0xFFFFFF;

// A raster of 24-bit colours, stored exactly, row by row. Rows are plain
// arrays so the encoder reads pixels without a call or a bounds check each.
class Raster {
public:
    Raster() = default;
    Raster(int width, int height, Rgb fill = kWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    Rgb pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Rgb color) { pixels_[index(x, y)] = color & 0xFFFFFF; }
    const Rgb* row(int y) const { return pixels_.data() + index(0, y); }
    Rgb* row(int y) { return pixels_.data() + index(0, y); }

    // Makes the raster width x height, every pixel white.
    void reset(int width, int height);

    // Copies source at its natural size with its top-left corner at (x, y),
    // clipped to this raster; x and y may be negative.
    void draw(const Raster& source, int x, int y);
    // As draw, but only the source pixels whose entry in drawn (one byte per
    // source pixel, row by row) is non-zero; an empty `drawn` draws them all.
    void draw(const Raster& source, std::span<const std::uint8_t> drawn, int x, int y);

    bool operator==(const Raster&) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    template <typename CopyRow>
    void drawRows(const Raster& source, int x, int y, CopyRow copyRow);

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace quib

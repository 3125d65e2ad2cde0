#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zx/ScreenGeometry.h"

namespace quib {

// A screen whose colour cells are 8 pixels wide and `cellHeight` lines high
// (4, 2 or 1; 8 is the plain screen): the bitmap as it sits at 16384, and an
// attribute row of 32 bytes for every band of `cellHeight` lines, top to
// bottom.
struct MulticolourScreen {
    int cellHeight = 2;
    std::array<std::uint8_t, kDisplayFileSize> bitmap{};
    std::vector<std::uint8_t> attributes;

    explicit MulticolourScreen(int height = 2)
        : cellHeight(height), attributes(static_cast<std::size_t>(kScreenHeight / height * kCellColumns)) {}

    std::uint8_t attribute(int line, int column) const {
        return attributes[static_cast<std::size_t>(line / cellHeight * kCellColumns + column)];
    }
};

// The columns a display program gives the screen's own cell height; the
// columns beside them get taller cells.
struct FineColumns {
    int first = 0;
    int count = kCellColumns;
    int coarseHeight = 8;  // the cell height of the other columns
};

// The attribute a Spectrum running the display program shows on `line` at
// `column`.
inline std::uint8_t ShownAttribute(const MulticolourScreen& screen, FineColumns fine, int line, int column) {
    const bool inFine = column >= fine.first && column < fine.first + fine.count;
    return screen.attribute(inFine ? line : line / fine.coarseHeight * fine.coarseHeight, column);
}

}  // namespace quib

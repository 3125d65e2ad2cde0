#pragma once

#include <cstdint>
#include <vector>

#include "platform/RowSink.h"

namespace quib {

// A pixel on its way from a decoder to a sink: the 24-bit colour, and in the
// top byte whether it is drawn (non-zero). The top byte counts only for a
// frame that has undrawn pixels at all.
using PackedPixel = std::uint32_t;
inline constexpr PackedPixel kDrawnFlag = 0xFF000000;

// Hands rows of packed pixels to a sink, split into colours and, where they
// count, drawn flags.
class RowHandOff {
public:
    RowHandOff(RowSink& sink, int width, bool hasUndrawn);

    void hand(int y, const PackedPixel* packed);  // `width` pixels

private:
    RowSink& sink_;
    bool hasUndrawn_;
    std::vector<Rgb> pixels_;
    std::vector<std::uint8_t> drawn_;
};

// A whole window of a frame whose rows are complete only at the end
// (interlaced, or run-length data that may move anywhere): every pixel
// starts white and drawn.
class WindowRows {
public:
    explicit WindowRows(const RowWindow& window);

    bool holds(int y) const { return y >= window_.top && y < window_.bottom; }
    // Frame row y, from column window.left on.
    PackedPixel* row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y - window_.top) * static_cast<std::size_t>(window_.width());
    }
    void handTo(RowHandOff& handOff) const;

private:
    RowWindow window_;
    std::vector<PackedPixel> pixels_;
};

// The part of `wanted` inside the frame.
RowWindow ClipToFrame(const RowWindow& wanted, const FrameShape& frame);

}  // namespace quib

/*
 * Moves packed pixels, with the colour in the low 24 bits beside a drawn flag, into a RowSink.
 * RowHandOff splits each row into Rgb colours, plus drawn bytes only when undrawn pixels can
 * occur; otherwise drawn_ stays empty. WindowRows buffers a whole window for frames written out of
 * row order, and handTo passes its rows top to bottom through a RowHandOff. ScatteredOrGathered
 * writes to the sink's own scattered target when it offers one, else to a WindowRows that finish()
 * flushes.
 */
#include "codecs/PackedRows.h"

#include <algorithm>

namespace quib {

RowHandOff::RowHandOff(RowSink& sink, int width, bool hasUndrawn)
    : sink_(sink), hasUndrawn_(hasUndrawn), pixels_(static_cast<std::size_t>(width)),
      drawn_(hasUndrawn ? static_cast<std::size_t>(width) : 0) {
}

void RowHandOff::hand(int y, const PackedPixel* packed) {
    const std::size_t width = pixels_.size();
    // The mask keeps the colour and drops the drawn flag.
    for (std::size_t x = 0; x < width; ++x) pixels_[x] = packed[x] & 0xFFFFFF;
    if (hasUndrawn_) {
        for (std::size_t x = 0; x < width; ++x) drawn_[x] = (packed[x] & kDrawnFlag) != 0;
    }
    sink_.row(y, pixels_, drawn_);
}

WindowRows::WindowRows(const RowWindow& window)
    : window_(window),
      pixels_(static_cast<std::size_t>(window.width()) * static_cast<std::size_t>(window.bottom - window.top),
              kWhite | kDrawnFlag) {
}

void WindowRows::pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) {
    // Undrawn pixels keep their place undrawn; the colour still counts.
    const PackedPixel drawnFlag = hasUndrawn ? 0 : kDrawnFlag;
    // The position is relative to the window, e.g. window.left 10, first 14, step 2 writes columns
    // 4, 6, 8, and so on of the row.
    PackedPixel* out = row(y) + (first - window_.left);
    for (const PackedPixel pixel : packed) {
        *out = pixel | drawnFlag;
        out += step;
    }
}

void WindowRows::handTo(RowHandOff& handOff) const {
    const std::size_t width = static_cast<std::size_t>(window_.width());
    for (int y = window_.top; y < window_.bottom; ++y)
        handOff.hand(y, pixels_.data() + static_cast<std::size_t>(y - window_.top) * width);
}

ScatteredOrGathered::ScatteredOrGathered(RowSink& sink, const RowWindow& window, bool hasUndrawn)
    : sink_(sink), window_(window), hasUndrawn_(hasUndrawn),
      target_(sink.scatteredPixels() != nullptr ? *sink.scatteredPixels()
                                                : static_cast<ScatteredPixelSink&>(gathered_.emplace(window))) {
}

void ScatteredOrGathered::finish() {
    // Empty when the sink took the scattered pixels itself, so there is nothing to hand on.
    if (!gathered_) return;
    RowHandOff handOff(sink_, window_.width(), hasUndrawn_);
    gathered_->handTo(handOff);
}

}  // namespace quib

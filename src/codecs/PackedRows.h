#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/RowSink.h"

namespace quib {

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
class WindowRows final : public ScatteredPixelSink {
public:
    explicit WindowRows(const RowWindow& window);

    void pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) override;
    void handTo(RowHandOff& handOff) const;

private:
    // Frame row y, from column window.left on.
    PackedPixel* row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y - window_.top) * static_cast<std::size_t>(window_.width());
    }

    RowWindow window_;
    std::vector<PackedPixel> pixels_;
};

// Where a decoder puts a frame whose rows are complete only at the end:
// straight into a sink that takes scattered pixels, else into the whole
// window, handed on in row order by finish().
class ScatteredOrGathered {
public:
    ScatteredOrGathered(RowSink& sink, const RowWindow& window, bool hasUndrawn);

    ScatteredPixelSink& target() { return target_; }
    void finish();

private:
    RowSink& sink_;
    RowWindow window_;
    bool hasUndrawn_;
    std::optional<WindowRows> gathered_;
    ScatteredPixelSink& target_;
};

}  // namespace quib

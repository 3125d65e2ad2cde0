#pragma once

// Collects what a decoder hands to its sink into whole frames, so decoder
// tests read plainly, and checks the order the sink is promised.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/Raster.h"
#include "platform/RowSink.h"

namespace quib::test {

// A frame's pixels and, where it has undrawn pixels, one byte per pixel,
// row by row: non-zero = drawn.
struct DecodedPicture {
    Raster pixels;
    std::vector<std::uint8_t> drawn;  // empty: every pixel is drawn

    bool fullyDrawn() const { return drawn.empty(); }
};

struct CollectedFrame {
    int left = 0;
    int top = 0;
    DecodedPicture picture;  // the window that was asked for
};

struct CollectedPicture {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    std::vector<CollectedFrame> frames;
};

// Asks for `window` of every frame (the whole frame when none is given) and
// keeps it; the drawn mask as soon as a row comes with one.
class RowCollector : public RowSink {
public:
    explicit RowCollector(std::optional<RowWindow> window = {}) : wanted_(window) {}

    void begin(const PictureShape& shape) override;
    RowWindow beginFrame(const FrameShape& frame) override;
    void row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) override;

    // The picture, after checking that every window row came.
    CollectedPicture result();

private:
    void finishFrame();

    std::optional<RowWindow> wanted_;
    CollectedPicture picture_;
    RowWindow window_;
    int nextRow_ = 0;
    bool begun_ = false;
};

// Runs decode(file, name, sink) into a RowCollector.
template <typename Decode>
CollectedPicture Collect(Decode decode, std::span<const std::uint8_t> file, std::string_view name,
                         std::optional<RowWindow> window = {}) {
    RowCollector collector(window);
    decode(file, name, collector);
    return collector.result();
}

}  // namespace quib::test

#pragma once

// Collects what a decoder hands to its sink into whole frames, so decoder
// tests read plainly, and checks the order the sink is promised.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "codecs/RowSink.h"
#include "platform/Raster.h"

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
    bool scattered = false;  // it came as scattered pixels
};

// How a RowCollector takes a frame: only rows top first, or also scattered
// pixels, as the fitting sinks do.
enum class Delivery { Rows, RowsOrScattered };

struct CollectedPicture {
    int width = 0;
    int height = 0;
    int frameCount = 0;
    std::vector<CollectedFrame> frames;
};

// Asks for `window` of every frame (the whole frame when none is given) and
// keeps it; the drawn mask as soon as a row comes with one. Taking scattered
// pixels, it checks that each pixel of a window comes exactly once.
class RowCollector : public RowSink, private ScatteredPixelSink {
public:
    explicit RowCollector(std::optional<RowWindow> window = {}, Delivery delivery = Delivery::Rows)
        : wanted_(window), delivery_(delivery) {}

    void begin(const PictureShape& shape) override;
    RowWindow beginFrame(const FrameShape& frame) override;
    void row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) override;
    ScatteredPixelSink* scatteredPixels() override { return delivery_ == Delivery::Rows ? nullptr : this; }

    // The picture, after checking that every window row came.
    CollectedPicture result();

private:
    void pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) override;
    void finishFrame();

    std::optional<RowWindow> wanted_;
    Delivery delivery_;
    std::vector<int> timesSeen_;  // of each window pixel, when scattered
    CollectedPicture picture_;
    RowWindow window_;
    int nextRow_ = 0;
    bool begun_ = false;
};

// Runs decode(file, name, sink) into a RowCollector.
template <typename Decode>
CollectedPicture Collect(Decode decode, std::span<const std::uint8_t> file, std::string_view name,
                         std::optional<RowWindow> window = {}, Delivery delivery = Delivery::Rows) {
    RowCollector collector(window, delivery);
    decode(file, name, collector);
    return collector.result();
}

}  // namespace quib::test

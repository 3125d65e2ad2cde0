#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "codecs/RowSink.h"

namespace quib::test {

// Asks for one window of the first frame (or the whole frame), cut to the
// frame as a sink placing it on a screen would, and keeps the
// rows it is handed, checking that they come as the sink's contract says:
// each row of the window once, top first, as wide as the window.
class WindowSink : public RowSink {
public:
    explicit WindowSink(std::optional<RowWindow> wanted = std::nullopt) : wanted_(wanted) {}

    PictureShape shape;
    RowWindow window;
    Raster pixels;  // the window's pixels; white where no row came
    int rowsSeen = 0;

    void begin(const PictureShape& picture) override { shape = picture; }
    RowWindow beginFrame(const FrameShape& frame) override {
        if (frame.index != 0) return {};
        window = wanted_.value_or(RowWindow::Whole(frame));
        window.right = std::min(window.right, frame.width);
        window.bottom = std::min(window.bottom, frame.height);
        pixels = Raster(window.width(), window.bottom - window.top);
        return window;
    }
    void row(int y, std::span<const Rgb> colors, std::span<const std::uint8_t> drawn) override {
        EXPECT_EQ(y, window.top + rowsSeen);
        EXPECT_EQ(colors.size(), static_cast<std::size_t>(window.width()));
        EXPECT_TRUE(drawn.empty());
        if (y - window.top < pixels.height() && colors.size() == static_cast<std::size_t>(pixels.width()))
            std::copy(colors.begin(), colors.end(), pixels.row(y - window.top));
        ++rowsSeen;
    }

private:
    std::optional<RowWindow> wanted_;
};

}  // namespace quib::test

/*
 * Gathers what a decoder streams into a RowSink into whole windowed frames and checks the promised
 * call order on the way. begin records the picture's shape once. Each beginFrame closes the checks
 * of the frame before it, clamps the asked window to the frame and sizes that frame's raster. Row
 * calls, top first, or scattered pixel calls then fill the raster, never both in one frame. result
 * closes the last frame and returns the collected picture.
 */
#include "support/RowCollector.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quib::test {

void RowCollector::begin(const PictureShape& shape) {
    EXPECT_FALSE(begun_) << "begin() told twice";
    begun_ = true;
    picture_.width = shape.width;
    picture_.height = shape.height;
    picture_.frameCount = shape.frameCount;
}

// Frames must arrive numbered 0, 1, 2 in turn. Asking for {-5, 10, 300, 200} of a 256x192 frame
// keeps {0, 10, 256, 192}, but the unclamped request is what gets returned.
RowWindow RowCollector::beginFrame(const FrameShape& frame) {
    EXPECT_TRUE(begun_) << "a frame before begin()";
    if (!picture_.frames.empty()) finishFrame();
    EXPECT_EQ(frame.index, static_cast<int>(picture_.frames.size()));
    const RowWindow wanted = wanted_.value_or(RowWindow::Whole(frame));
    window_ = {std::max(wanted.left, 0), std::max(wanted.top, 0), std::min(wanted.right, frame.width),
               std::min(wanted.bottom, frame.height)};
    // A window with nothing left after clamping becomes the default window, and its frame gets no
    // raster.
    if (window_.empty()) window_ = {};
    nextRow_ = window_.top;
    CollectedFrame collected;
    collected.left = frame.left;
    collected.top = frame.top;
    if (!window_.empty()) collected.picture.pixels = Raster(window_.width(), window_.bottom - window_.top);
    picture_.frames.push_back(std::move(collected));
    return wanted;
}

// Each ASSERT returns from this void method at its first failure. A drawn mask is made only when a
// row first brings one, filled with 1 so earlier rows count as drawn. With a window width of 4,
// window row 2 starts at byte 8.
void RowCollector::row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) {
    ASSERT_FALSE(picture_.frames.empty());
    ASSERT_FALSE(picture_.frames.back().scattered) << "rows and scattered pixels in one frame";
    ASSERT_EQ(y, nextRow_) << "rows out of order";
    ASSERT_LT(y, window_.bottom);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(window_.width()));
    ++nextRow_;
    DecodedPicture& picture = picture_.frames.back().picture;
    const int row = y - window_.top;
    std::copy(pixels.begin(), pixels.end(), picture.pixels.row(row));
    if (drawn.empty()) return;
    ASSERT_EQ(drawn.size(), pixels.size());
    const std::size_t width = pixels.size();
    if (picture.drawn.empty()) picture.drawn.assign(width * static_cast<std::size_t>(picture.pixels.height()), 1);
    std::copy(drawn.begin(), drawn.end(), picture.drawn.begin() + static_cast<std::ptrdiff_t>(row * width));
}

// Scattered pixels are allowed only while no row has come for the frame. The last pixel, first +
// (n - 1) * step, must lie inside the window: with first 1 and step 2, packed pixels land at
// window columns 1, 3 and 5.
void RowCollector::pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) {
    ASSERT_FALSE(picture_.frames.empty());
    CollectedFrame& frame = picture_.frames.back();
    ASSERT_EQ(nextRow_, window_.top) << "rows and scattered pixels in one frame";
    ASSERT_GE(step, 1);
    ASSERT_TRUE(y >= window_.top && y < window_.bottom) << "row " << y << " outside the window";
    ASSERT_GE(first, window_.left);
    ASSERT_LT(first + (static_cast<int>(packed.size()) - 1) * step, window_.right) << "pixels past the window";
    DecodedPicture& picture = frame.picture;
    const std::size_t width = static_cast<std::size_t>(window_.width());
    // The per-pixel counters are cleared once per frame, at its first scattered call.
    if (!frame.scattered) {
        frame.scattered = true;
        timesSeen_.assign(width * static_cast<std::size_t>(picture.pixels.height()), 0);
    }
    for (std::size_t i = 0; i < packed.size(); ++i) {
        const int x = first + static_cast<int>(i) * step - window_.left;
        const std::size_t at = static_cast<std::size_t>(y - window_.top) * width + static_cast<std::size_t>(x);
        ++timesSeen_[at];
        // The low 24 bits are the colour; the drawn state is read from kDrawnFlag only when the
        // call says some pixels are undrawn.
        picture.pixels.row(y - window_.top)[x] = packed[i] & 0xFFFFFF;
        if (!hasUndrawn) continue;
        if (picture.drawn.empty()) picture.drawn.assign(timesSeen_.size(), 1);
        picture.drawn[at] = (packed[i] & kDrawnFlag) != 0;
    }
}

// A row frame must have reached the window's bottom. A scattered frame must have had every window
// pixel given exactly once.
void RowCollector::finishFrame() {
    if (!picture_.frames.back().scattered) {
        EXPECT_EQ(nextRow_, window_.bottom) << "rows missing from the window";
        return;
    }
    EXPECT_EQ(std::ranges::count_if(timesSeen_, [](int times) { return times != 1; }), 0)
        << "pixels missing from the window, or given twice";
}

CollectedPicture RowCollector::result() {
    if (!picture_.frames.empty()) finishFrame();
    return picture_;
}

}  // namespace quib::test

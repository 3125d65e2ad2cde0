#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/Raster.h"

namespace quib {

// The whole picture, told before any frame.
struct PictureShape {
    int width = 0;  // a GIF's logical screen, enlarged to cover every image
    int height = 0;
    int frameCount = 1;  // images in the file: only a GIF holds more than one
    // The ICC colour profile the file embeds (a PNG's iCCP, a JPEG's APP2
    // segments), as stored; empty when it has none. Valid only during begin().
    std::span<const std::uint8_t> colorProfile{};
};

// One frame, told before its rows: its size and its place within the
// picture (a GIF image's own position; 0, 0 for the other formats).
struct FrameShape {
    int index = 0;  // 0 for the first frame, 1 for the second
    int left = 0;
    int top = 0;
    int width = 0;  // 0 for a GIF image with no pixels
    int height = 0;
};

// A rectangle of pixels: columns left to right - 1, rows top to bottom - 1,
// in frame coordinates (or, inside a decoder, in those of the picture as
// stored).
struct RowWindow {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left >= right || top >= bottom; }
    // Every pixel of the frame.
    static RowWindow Whole(const FrameShape& frame) { return {0, 0, frame.width, frame.height}; }
};

// The part of `wanted` inside the frame. An empty part is the empty window
// {0, 0, 0, 0}, so that its width and height are never negative.
inline RowWindow ClipToFrame(const RowWindow& wanted, const FrameShape& frame) {
    const RowWindow clipped{std::max(wanted.left, 0), std::max(wanted.top, 0), std::min(wanted.right, frame.width),
                            std::min(wanted.bottom, frame.height)};
    return clipped.empty() ? RowWindow{} : clipped;
}

// Receives a decoded picture row by row, so that nothing larger than what
// the receiver keeps is ever held. A decoder calls, in this order:
//
//   begin(picture), once;
//   for frame 0, then frame 1 when the file has a second one (a GIF; later
//   images are never delivered):
//     window = beginFrame(frame): the part of the frame the sink wants,
//       which the decoder clips to the frame. With an empty window no row
//       comes, though the frame's data is still decoded: a damaged file is
//       refused whatever part of it a sink keeps;
//     row(y, pixels, drawn) for y = window.top, window.top + 1, ...,
//       window.bottom - 1: every row of the window exactly once, top row
//       first, whatever order the file stores them in (bottom-up BMP,
//       interlaced PNG and GIF). `pixels` holds window.width() colours, those
//       of columns window.left to window.right - 1. `drawn` is empty when
//       every pixel of the row is drawn, else one byte per pixel, non-zero
//       where the pixel is drawn and zero where it is transparent (a GIF's
//       transparent index, a grey or RGB PNG's tRNS colour); the colour of an
//       undrawn pixel is still given (a GIF's table colour for that index).
//
// A sink that takes a window's pixels in any order (see ScatteredPixelSink)
// offers it through scatteredPixels(); decoders of files whose rows are
// complete only at the end then hand on each frame's window that way
// instead of rows.
//
// Pixels a file does not hold (a BMP cut short, run-length data that skips
// them) arrive white and drawn. The spans are valid only during the call.
// A decoder that fails throws after any number of rows; the sink's content
// is then to be thrown away.
//
// Cost: for a sink that does not take scattered pixels, an interlaced PNG or
// GIF or a run-length BMP makes the decoder hold the whole window at once
// (rows of those files are complete only at the end), 4 bytes a pixel;
// other files, and those files for a sink that takes scattered pixels, are
// handed on as they are decoded.
class ScatteredPixelSink;

class RowSink {
public:
    virtual ~RowSink() = default;

    // Asked first by a decoder that can shrink a picture while decoding it
    // (JPEG, by 2, 4 or 8 at a fraction of the work), with the picture's
    // full size: the factor the sink accepts, 1 for none. The decoder then
    // tells begin() and delivers the picture with its sides divided by that
    // factor, rounded up, or by a smaller one.
    virtual int acceptedReduction(const PictureShape&) { return 1; }
    virtual void begin(const PictureShape& picture) = 0;
    virtual RowWindow beginFrame(const FrameShape& frame) = 0;
    virtual void row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) = 0;
    virtual ScatteredPixelSink* scatteredPixels() { return nullptr; }
};

// A pixel on its way from a decoder to a sink: the 24-bit colour, and in the
// top byte whether it is drawn (non-zero). The top byte counts only for a
// frame that has undrawn pixels at all.
using PackedPixel = std::uint32_t;
inline constexpr PackedPixel kDrawnFlag = 0xFF000000;

// Takes a frame's window in any order and in parts, for the decoders that
// would otherwise hold the whole window: rows of an interlaced GIF in the
// order of its passes, an interlaced PNG's pixels pass by pass, a
// run-length BMP's rows bottom row first. Between beginFrame() and the next
// frame (or the decoder's return) every pixel of the window comes exactly
// once, through this and never through row().
class ScatteredPixelSink {
public:
    // Pixels of frame row y at columns first, first + step, ..., all inside
    // the window. With hasUndrawn, a pixel whose top byte is zero is undrawn.
    virtual void pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) = 0;

protected:
    ~ScatteredPixelSink() = default;
};

}  // namespace quib

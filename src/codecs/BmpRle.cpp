#include "codecs/BmpRle.h"

#include <algorithm>
#include <vector>

#include "platform/MappedFile.h"

namespace quib {

namespace {

// Escape codes that follow a zero count byte.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

}  // namespace

// The data is walked as a sequence of two-byte codes. Pixels that run past
// the right edge are dropped rather than wrapped; a delta may move the
// position anywhere, and moving above the top row ends the picture. Data
// that ends early, in the middle of a code or of a run of literal pixels,
// ends the picture there: everything not yet set stays white, as do the
// pixels a delta or an early end of line skips.
void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                  const RowWindow& window, ScatteredPixelSink& rows) {
    const bool fourBit = header.compression == BmpCompression::Rle4;
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    const std::size_t size = data.size();
    std::size_t pos = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;  // counted in stored order: row 0 is the bottom row unless top-down

    const auto frameRow = [&](std::int64_t stored) { return header.topDown ? stored : height - 1 - stored; };
    const auto inWindow = [&](std::int64_t stored) {
        const std::int64_t frameY = frameRow(stored);
        return frameY >= window.top && frameY < window.bottom;
    };
    // The window's rows in stored order: storedBegin to storedEnd - 1.
    const std::int64_t storedBegin = header.topDown ? window.top : height - window.bottom;
    const std::int64_t storedEnd = header.topDown ? window.bottom : height - window.top;
    std::vector<PackedPixel> row(static_cast<std::size_t>(window.width()), kWhite);
    const std::vector<PackedPixel> white(row.size(), kWhite);
    // Hands on row y and the rows after it up to `next` - 1 (the data skips
    // those), and starts row `next` white.
    const auto moveDownTo = [&](std::int64_t next) {
        if (inWindow(y)) {
            rows.pixels(static_cast<int>(frameRow(y)), window.left, 1, row, false);
            std::fill(row.begin(), row.end(), kWhite);
        }
        for (std::int64_t skipped = std::max(y + 1, storedBegin); skipped < std::min(next, storedEnd); ++skipped)
            rows.pixels(static_cast<int>(frameRow(skipped)), window.left, 1, white, false);
        y = next;
    };

    // Moves past count pixels from x on, clipped at the right edge, and
    // writes those inside the window; index(i) is the palette index of the
    // i-th of them.
    const auto put = [&](std::int64_t count, auto index) {
        const std::int64_t end = std::min(x + count, width);
        if (inWindow(y)) {
            for (std::int64_t at = std::max<std::int64_t>(x, window.left);
                 at < std::min<std::int64_t>(end, window.right); ++at)
                row[static_cast<std::size_t>(at - window.left)] = palette[index(at - x)];
        }
        x = end;
    };

    ReleaseBehind release(data);
    while (y < height && size - pos >= 2) {
        release.advance(pos);
        const std::uint8_t count = data[pos];
        const std::uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            if (fourBit) {
                put(count, [&](std::int64_t i) { return i % 2 == 0 ? value >> 4 : value & 0x0F; });
            } else {
                put(count, [&](std::int64_t) { return value; });
            }
        } else if (value == kEndOfLine) {
            x = 0;
            moveDownTo(y + 1);
        } else if (value == kEndOfBitmap) {
            break;
        } else if (value == kDelta) {
            if (size - pos < 2) break;
            x = std::min(x + data[pos], width);
            if (data[pos + 1] > 0) moveDownTo(std::min(y + data[pos + 1], height));
            pos += 2;
        } else {
            // A run of literal pixels, padded to a 16-bit boundary.
            const std::size_t bytes = fourBit ? (value + 1u) / 2 : value;
            if (size - pos < bytes) break;
            const std::uint8_t* literal = data.data() + pos;
            if (fourBit) {
                put(value, [&](std::int64_t i) { return i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F; });
            } else {
                put(value, [&](std::int64_t i) { return literal[i]; });
            }
            pos += std::min(bytes + bytes % 2, size - pos);
        }
    }
    if (y < height) moveDownTo(height);
}

}  // namespace quib

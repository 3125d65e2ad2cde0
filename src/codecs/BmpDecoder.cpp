#include "codecs/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "codecs/BmpHeader.h"
#include "codecs/BmpRle.h"
#include "codecs/ByteReader.h"
#include "codecs/PackedRows.h"
#include "codecs/PictureLimits.h"

namespace quib {

namespace {

// One colour channel of a bit-field pixel: its mask and the mapping of the
// masked value to 0-255. Channels narrower than 8 bits are widened by bit
// replication (5-bit v becomes (v << 3) | (v >> 2)), so their largest value
// is 255; wider channels keep their top 8 bits. A zero mask reads as 0.
class BmpChannel {
public:
    explicit BmpChannel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;
        const int low = std::countr_zero(mask);
        // A mask with gaps counts as the whole span from its lowest to its highest bit.
        const int bits = std::bit_width(mask) - low;
        const int kept = std::min(bits, 8);
        shift_ = low + (bits - kept);
        for (std::uint32_t value = 0; value < (std::uint32_t{1} << kept); ++value) {
            std::uint32_t widened = value << (8 - kept);
            for (int filled = kept; filled < 8; filled *= 2) widened |= widened >> filled;
            scale_[value] = static_cast<std::uint8_t>(widened);
        }
    }

    std::uint32_t operator()(std::uint32_t pixel) const { return scale_[(pixel & mask_) >> shift_]; }

private:
    std::uint32_t mask_;
    int shift_ = 0;  // lowest bit of the mask, plus what drops the bits below the top 8
    std::array<std::uint8_t, 256> scale_{};
};

// The file header and a 40-byte info header, which holds the image size
// field at offset 34; in the 12-byte OS/2 layout those bytes are colours or
// pixels and count as they are.
constexpr std::size_t kWindowsHeaderSize = 54;
constexpr std::size_t kInfoSizeAt = 14;
constexpr std::size_t kImageSizeAt = 34;

BmpHeader ReadHeader(std::span<const std::uint8_t> file, std::string_view name, StoredImageSize storedSize) {
    if (storedSize == StoredImageSize::Used) return ReadBmpHeader(file, name);
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    const bool imageSizeStored = bytes.u32(kInfoSizeAt) >= 40 && bytes.u32(kImageSizeAt) != 0;
    BmpHeader header;
    if (imageSizeStored && file.size() < kWindowsHeaderSize) {
        // So short a file holds no pixels, colour table or profile: only its
        // header is read from the copy.
        std::array<std::uint8_t, kWindowsHeaderSize> whole{};
        std::copy(file.begin(), file.end(), whole.begin());
        header = ReadBmpHeader(whole, name);
    } else {
        header = ReadBmpHeader(file, name);
    }
    header.sizeImage = 0;
    return header;
}

// The pixel data starts at bfOffBits when that lies inside the file and past
// the headers, masks and colour table; a file whose offset points anywhere
// else has its pixels read from right after the colour table. Its size is
// biSizeImage when that is non-zero, else the size of all rows, padded; in
// both cases no more than the file holds from the start on. Run-length data
// without a stored size runs to the end of the file: it can take more bytes
// than its rows would uncompressed, and it marks its own end.
std::span<const std::uint8_t> PixelData(std::span<const std::uint8_t> file, const BmpHeader& header) {
    const std::size_t tableEnd = header.tableOffset + header.tableEntries * header.tableEntrySize;
    const std::size_t start = header.offBits >= tableEnd && header.offBits < file.size() ? header.offBits : tableEnd;
    if (start >= file.size()) return {};
    const bool runLength = header.compression == BmpCompression::Rle8 || header.compression == BmpCompression::Rle4;
    const std::uint64_t size = header.sizeImage != 0 ? header.sizeImage
                               : runLength           ? file.size() - start
                                                     : header.rowStride() * static_cast<std::uint64_t>(header.height);
    return file.subspan(start, static_cast<std::size_t>(std::min<std::uint64_t>(size, file.size() - start)));
}

// Hands the window's rows to the sink, top row first: a bottom-up file is
// read from its last row back. decodeRow(bytes, first, end, out) decodes
// the pixels first to end - 1 of a stored row into out. A row the data holds
// only in part yields the pixels it holds completely; the rest of that row,
// and the rows after it, are white, so a file cut short shows what it has.
template <typename DecodeRow>
void HandRows(std::span<const std::uint8_t> data, const BmpHeader& header, const RowWindow& window, RowSink& sink,
              DecodeRow decodeRow) {
    const std::uint64_t stride = header.rowStride();
    std::vector<Rgb> row(static_cast<std::size_t>(window.width()));
    for (int y = window.top; y < window.bottom; ++y) {
        std::fill(row.begin(), row.end(), kWhite);
        const std::int64_t stored = header.topDown ? y : header.height - 1 - y;
        const std::uint64_t begin = static_cast<std::uint64_t>(stored) * stride;
        if (begin < data.size()) {
            const std::uint64_t bytes = std::min<std::uint64_t>(stride, data.size() - begin);
            const auto held = static_cast<int>(std::min<std::uint64_t>(
                static_cast<std::uint64_t>(header.width), bytes * 8 / static_cast<unsigned>(header.bitCount)));
            const int end = std::min(window.right, held);
            if (window.left < end) decodeRow(data.data() + begin, window.left, end, row.data());
        }
        sink.row(y, row, {});
    }
}

template <int Bits>
void HandIndexed(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                 const RowWindow& window, RowSink& sink) {
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1;
    HandRows(data, header, window, sink, [&](const std::uint8_t* in, int first, int end, Rgb* out) {
        for (int x = first; x < end; ++x) {
            const int shift = 8 - Bits * (x % kPerByte + 1);  // leftmost pixel in the high bits
            *out++ = palette[(in[x / kPerByte] >> shift) & kMask];
        }
    });
}

void HandRgb24(std::span<const std::uint8_t> data, const BmpHeader& header, const RowWindow& window, RowSink& sink) {
    HandRows(data, header, window, sink, [](const std::uint8_t* in, int first, int end, Rgb* out) {
        for (in += 3 * static_cast<std::size_t>(first); first < end; ++first, in += 3) {
            *out++ = static_cast<Rgb>(in[2]) | static_cast<Rgb>(in[1]) << 8 | static_cast<Rgb>(in[0]) << 16;
        }
    });
}

template <int Bytes>
void HandMasked(std::span<const std::uint8_t> data, const BmpHeader& header, const RowWindow& window, RowSink& sink) {
    const BmpChannel red(header.masks[0]);
    const BmpChannel green(header.masks[1]);
    const BmpChannel blue(header.masks[2]);
    HandRows(data, header, window, sink, [&](const std::uint8_t* in, int first, int end, Rgb* out) {
        for (in += Bytes * static_cast<std::size_t>(first); first < end; ++first, in += Bytes) {
            std::uint32_t pixel = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8;
            if constexpr (Bytes == 4) {
                pixel |= static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
            }
            *out++ = red(pixel) | green(pixel) << 8 | blue(pixel) << 16;
        }
    });
}

// Run-length data is one stream in stored order, bottom row first unless
// top-down, so the window is gathered whole first for a sink that wants its
// rows top first.
void HandRunLength(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                   const RowWindow& window, RowSink& sink) {
    ScatteredOrGathered rows(sink, window, false);
    ExpandBmpRle(data, header, palette, window, rows.target());
    rows.finish();
}

void HandPixels(std::span<const std::uint8_t> file, const BmpHeader& header, const RowWindow& window, RowSink& sink) {
    const auto data = PixelData(file, header);
    if (header.bitCount <= 8) {
        const BmpPalette palette = ReadBmpPalette(file, header);
        if (header.compression != BmpCompression::None) return HandRunLength(data, header, palette, window, sink);
        switch (header.bitCount) {
            case 1: return HandIndexed<1>(data, header, palette, window, sink);
            case 2: return HandIndexed<2>(data, header, palette, window, sink);
            case 4: return HandIndexed<4>(data, header, palette, window, sink);
            default: return HandIndexed<8>(data, header, palette, window, sink);
        }
    }
    switch (header.bitCount) {
        case 16: return HandMasked<2>(data, header, window, sink);
        case 24: return HandRgb24(data, header, window, sink);
        default: return HandMasked<4>(data, header, window, sink);
    }
}

}  // namespace

void DecodeBmp(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink, BmpOptions options) {
    const BmpHeader header = ReadHeader(file, name, options.storedImageSize);
    RequireAllowedSize(header.width, header.height, name);
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    sink.begin({width, height, 1, header.colorProfile});
    const FrameShape frame{0, 0, 0, width, height};
    const RowWindow window = ClipToFrame(sink.beginFrame(frame), frame);
    if (!window.empty()) HandPixels(file, header, window, sink);
}

}  // namespace quib

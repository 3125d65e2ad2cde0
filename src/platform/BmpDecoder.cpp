#include "platform/BmpDecoder.h"

#include <algorithm>
#include <string>

#include "platform/BmpChannel.h"
#include "platform/BmpHeader.h"
#include "platform/BmpPalette.h"
#include "platform/BmpRle.h"
#include "platform/PictureError.h"
#include "platform/PictureLimits.h"

namespace quib {

namespace {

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

// Hands every stored row to decodeRow(bytes, pixel count, raster row). A row
// the data holds only in part yields the pixels it holds completely; the
// rest of that row, and the rows after it, stay white, so a file cut short
// shows what it has.
template <typename DecodeRow>
void ForEachRow(std::span<const std::uint8_t> data, const BmpHeader& header, Raster& raster, DecodeRow decodeRow) {
    const std::uint64_t stride = header.rowStride();
    for (std::int64_t stored = 0; stored < header.height; ++stored) {
        const std::uint64_t begin = static_cast<std::uint64_t>(stored) * stride;
        if (begin >= data.size()) break;
        const std::uint64_t bytes = std::min<std::uint64_t>(stride, data.size() - begin);
        const auto count = static_cast<int>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(header.width), bytes * 8 / static_cast<unsigned>(header.bitCount)));
        const auto y = static_cast<int>(header.topDown ? stored : header.height - 1 - stored);
        decodeRow(data.data() + begin, count, raster.row(y));
    }
}

template <int Bits>
void DecodeIndexed(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                   Raster& raster) {
    constexpr int kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1;
    ForEachRow(data, header, raster, [&](const std::uint8_t* in, int count, Rgb* out) {
        for (int x = 0; x < count; ++x) {
            const int shift = 8 - Bits * (x % kPerByte + 1);  // leftmost pixel in the high bits
            out[x] = palette[(in[x / kPerByte] >> shift) & kMask];
        }
    });
}

void DecodeRgb24(std::span<const std::uint8_t> data, const BmpHeader& header, Raster& raster) {
    ForEachRow(data, header, raster, [](const std::uint8_t* in, int count, Rgb* out) {
        for (int x = 0; x < count; ++x, in += 3) {
            out[x] = static_cast<Rgb>(in[2]) | static_cast<Rgb>(in[1]) << 8 | static_cast<Rgb>(in[0]) << 16;
        }
    });
}

template <int Bytes>
void DecodeMasked(std::span<const std::uint8_t> data, const BmpHeader& header, Raster& raster) {
    const BmpChannel red(header.masks[0]);
    const BmpChannel green(header.masks[1]);
    const BmpChannel blue(header.masks[2]);
    ForEachRow(data, header, raster, [&](const std::uint8_t* in, int count, Rgb* out) {
        for (int x = 0; x < count; ++x, in += Bytes) {
            std::uint32_t pixel = static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8;
            if constexpr (Bytes == 4) {
                pixel |= static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
            }
            out[x] = red(pixel) | green(pixel) << 8 | blue(pixel) << 16;
        }
    });
}

void DecodePixels(std::span<const std::uint8_t> file, const BmpHeader& header, Raster& raster) {
    const auto data = PixelData(file, header);
    if (header.bitCount <= 8) {
        const BmpPalette palette = ReadBmpPalette(file, header);
        if (header.compression != BmpCompression::None) return ExpandBmpRle(data, header, palette, raster);
        switch (header.bitCount) {
            case 1: return DecodeIndexed<1>(data, header, palette, raster);
            case 2: return DecodeIndexed<2>(data, header, palette, raster);
            case 4: return DecodeIndexed<4>(data, header, palette, raster);
            default: return DecodeIndexed<8>(data, header, palette, raster);
        }
    }
    switch (header.bitCount) {
        case 16: return DecodeMasked<2>(data, header, raster);
        case 24: return DecodeRgb24(data, header, raster);
        default: return DecodeMasked<4>(data, header, raster);
    }
}

}  // namespace

Raster DecodeBmp(std::span<const std::uint8_t> file, std::string_view name) {
    const BmpHeader header = ReadBmpHeader(file, name);
    RequireAllowedSize(header.width, header.height, name);
    Raster raster(static_cast<int>(header.width), static_cast<int>(header.height));
    DecodePixels(file, header, raster);
    return raster;
}

}  // namespace quib

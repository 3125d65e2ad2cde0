#include "codecs/BmpHeader.h"

#include <algorithm>
#include <cstdlib>

#include "codecs/ByteReader.h"
#include "codecs/PictureLimits.h"
#include "platform/PictureError.h"

namespace quib {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kMaxTableEntries = 256;

// Info header sizes: 12 the OS/2 1.x core header; 16 and 64 the short and full
// OS/2 2.x header; 40 the Windows header and 52, 56, 108, 124 its successors,
// which carry the bit masks inside.
constexpr std::array<std::uint32_t, 8> kInfoSizes{12, 16, 40, 52, 56, 64, 108, 124};

bool IsOs2Version2(std::uint32_t infoSize) {
    return infoSize == 16 || infoSize == 64;
}

// The profile a 124-byte info header embeds: its colour space type is
// "MBED", and the profile's place is counted from the start of that header.
std::span<const std::uint8_t> EmbeddedProfile(std::span<const std::uint8_t> file, std::span<const std::uint8_t> info) {
    constexpr std::uint32_t kEmbedded = 'M' << 24 | 'B' << 16 | 'E' << 8 | 'D';
    const ByteReader fields(info, ByteOrder::LittleEndian);
    if (info.size() != 124 || fields.u32(56) != kEmbedded) return {};
    const std::uint64_t offset = kFileHeaderSize + std::uint64_t{fields.u32(112)};
    const std::uint64_t size = fields.u32(116);
    if (size > kMaxColorProfileBytes || offset + size > file.size()) return {};
    return file.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

bool BitCountFits(BmpCompression compression, int bitCount) {
    switch (compression) {
        case BmpCompression::None:
            return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                   bitCount == 24 || bitCount == 32;
        case BmpCompression::Rle8: return bitCount == 8;
        case BmpCompression::Rle4: return bitCount == 4;
        case BmpCompression::BitFields: return bitCount == 16 || bitCount == 32;
    }
    return false;
}

std::array<std::uint32_t, 3> DefaultMasks(int bitCount) {
    if (bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

}  // namespace

std::uint64_t BmpHeader::rowStride() const {
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
}

BmpHeader ReadBmpHeader(std::span<const std::uint8_t> file, std::string_view name) {
    const auto invalid = [&] { return PictureError(PictureError::Kind::Invalid, "Bitmap image is not valid", name); };

    const ByteReader bytes(file, ByteOrder::LittleEndian);
    if (file.size() < kFileHeaderSize + 4 || file[0] != 'B' || file[1] != 'M') throw invalid();
    const std::uint32_t infoSize = bytes.u32(kFileHeaderSize);
    if (std::find(kInfoSizes.begin(), kInfoSizes.end(), infoSize) == kInfoSizes.end() ||
        file.size() < kFileHeaderSize + infoSize) {
        throw invalid();
    }
    const auto info = file.subspan(kFileHeaderSize, infoSize);
    const ByteReader fields(info, ByteOrder::LittleEndian);

    BmpHeader header;
    header.offBits = bytes.u32(10);
    std::uint32_t planes = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    if (infoSize == 12) {
        header.width = fields.u16(4);
        header.height = fields.u16(6);
        planes = fields.u16(8);
        header.bitCount = static_cast<int>(fields.u16(10));
        header.tableEntrySize = 3;
    } else {
        header.width = static_cast<std::int32_t>(fields.u32(4));
        header.height = static_cast<std::int32_t>(fields.u32(8));
        planes = fields.u16(12);
        header.bitCount = static_cast<int>(fields.u16(14));
        if (infoSize >= 40) {
            compression = fields.u32(16);
            header.sizeImage = fields.u32(20);
            colorsUsed = fields.u32(32);
        }
    }
    if (planes != 1 || header.width <= 0 || header.height == 0) throw invalid();
    header.topDown = header.height < 0;
    header.height = std::abs(header.height);

    // Codes 3 and 4 mean Huffman and 24-bit RLE in an OS/2 2.x header; 4 and
    // 5 are embedded JPEG and PNG in a Windows one. None of these is read.
    std::size_t maskBytes = 0;
    switch (compression) {
        case 0: header.compression = BmpCompression::None; break;
        case 1: header.compression = BmpCompression::Rle8; break;
        case 2: header.compression = BmpCompression::Rle4; break;
        case 3:  // bit fields
        case 6:  // bit fields with an alpha mask, which is not used: pictures are drawn opaque
            if (IsOs2Version2(infoSize)) throw invalid();
            header.compression = BmpCompression::BitFields;
            if (infoSize == 40) maskBytes = compression == 3 ? 12 : 16;
            break;
        default: throw invalid();
    }
    if (!BitCountFits(header.compression, header.bitCount)) throw invalid();

    header.masks = DefaultMasks(header.bitCount);
    if (header.compression == BmpCompression::BitFields) {
        const std::size_t masksAt = infoSize == 40 ? kFileHeaderSize + infoSize : kFileHeaderSize + 40;
        if (file.size() < masksAt + 12) throw invalid();
        header.masks = {bytes.u32(masksAt), bytes.u32(masksAt + 4), bytes.u32(masksAt + 8)};
    }

    header.tableOffset = kFileHeaderSize + infoSize + maskBytes;
    std::uint64_t entries = colorsUsed;
    if (header.bitCount <= 8 && (colorsUsed == 0 || infoSize == 12)) entries = std::uint64_t{1} << header.bitCount;
    // The table's length is known only where biClrUsed states it and all of
    // it can be indexed. The core header cannot state it, and biClrUsed 0
    // only implies the full table for the bit depth: some writers store fewer
    // entries and say so through bfOffBits alone. Where the length is not
    // known, pixels that start inside the largest sensible table tell where
    // it really ends; the entries they cut off read as black.
    const bool countKnown = infoSize != 12 && colorsUsed != 0 && entries <= kMaxTableEntries;
    entries = std::min<std::uint64_t>(entries, kMaxTableEntries);
    if (!countKnown && header.offBits >= header.tableOffset &&
        header.offBits < header.tableOffset + entries * header.tableEntrySize) {
        entries = (header.offBits - header.tableOffset) / header.tableEntrySize;
    }
    header.tableEntries = static_cast<std::size_t>(entries);
    header.colorProfile = EmbeddedProfile(file, info);
    return header;
}

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> file, const BmpHeader& header) {
    BmpPalette palette{};
    if (header.bitCount > 8 || header.tableOffset >= file.size()) return palette;
    const std::size_t inFile = (file.size() - header.tableOffset) / header.tableEntrySize;
    const std::size_t count = std::min({header.tableEntries, inFile, std::size_t{1} << header.bitCount});
    const std::uint8_t* entry = file.data() + header.tableOffset;
    for (std::size_t i = 0; i < count; ++i, entry += header.tableEntrySize) {
        // Stored blue, green, red.
        palette[i] = static_cast<Rgb>(entry[2]) | static_cast<Rgb>(entry[1]) << 8 | static_cast<Rgb>(entry[0]) << 16;
    }
    return palette;
}

}  // namespace quib

#include "codecs/ExifOrientation.h"

#include <cstring>
#include <optional>

#include "codecs/ByteReader.h"

namespace quib {
namespace {

// The TIFF structure inside an Exif segment, read in the byte order it
// states; nullopt when it states none.
std::optional<ByteReader> TiffReader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M')) return std::nullopt;
    const ByteReader reader(bytes, bytes[0] == 'M' ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    if (reader.u16(2) != 42) return std::nullopt;
    return reader;
}

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;
constexpr std::size_t kEntrySize = 12;

}  // namespace

Orientation Orientation::FromExifTag(int tag) {
    switch (tag) {
        case 2: return {false, true, false};
        case 3: return {false, true, true};
        case 4: return {false, false, true};
        case 5: return {true, false, false};
        case 6: return {true, false, true};
        case 7: return {true, true, true};
        case 8: return {true, true, false};
        default: return {};
    }
}

int ExifOrientationTag(std::span<const std::uint8_t> app1) {
    constexpr char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < sizeof kExifHeader || std::memcmp(app1.data(), kExifHeader, sizeof kExifHeader) != 0) return 1;
    const std::optional<ByteReader> reader = TiffReader(app1.subspan(sizeof kExifHeader));
    if (!reader) return 1;
    const ByteReader& tiff = *reader;
    const std::size_t directory = tiff.u32(4);
    if (!tiff.has(directory, 2)) return 1;
    const std::size_t entries = tiff.u16(directory);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntrySize;
        if (!tiff.has(entry, kEntrySize)) return 1;
        if (tiff.u16(entry) != kOrientationTag) continue;
        if (tiff.u16(entry + 2) != kShortType || tiff.u32(entry + 4) < 1) return 1;
        const int tag = static_cast<int>(tiff.u16(entry + 8));
        return tag >= 1 && tag <= 8 ? tag : 1;
    }
    return 1;
}

}  // namespace quib

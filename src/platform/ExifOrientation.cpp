#include "platform/ExifOrientation.h"

#include <cstring>

namespace quib {
namespace {

// Reads the TIFF structure inside an Exif segment in its own byte order.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool readByteOrder() {
        if (bytes_.size() < 8) return false;
        if (bytes_[0] == 'I' && bytes_[1] == 'I')
            bigEndian_ = false;
        else if (bytes_[0] == 'M' && bytes_[1] == 'M')
            bigEndian_ = true;
        else
            return false;
        return u16(2) == 42;
    }
    bool has(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Callers check has() first.
    std::uint32_t u16(std::size_t at) const {
        return bigEndian_ ? (bytes_[at] << 8 | bytes_[at + 1]) : (bytes_[at + 1] << 8 | bytes_[at]);
    }
    std::uint32_t u32(std::size_t at) const {
        return bigEndian_ ? (u16(at) << 16 | u16(at + 2)) : (u16(at + 2) << 16 | u16(at));
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_ = false;
};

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
    TiffReader tiff(app1.subspan(sizeof kExifHeader));
    if (!tiff.readByteOrder()) return 1;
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

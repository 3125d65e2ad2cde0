#include "intake/LoadBmpIgnoringImageSize.h"

#include <algorithm>
#include <array>

#include "platform/BmpDecoder.h"

namespace quib {
namespace {

constexpr std::size_t kHeaderSize = 54;  // file header + 40-byte info header
constexpr std::size_t kInfoHeaderSizeAt = 14;
constexpr std::size_t kImageSizeAt = 34;

// The header as read, bytes the file lacks counting as zero.
std::uint32_t HeaderField(std::span<const std::uint8_t> file, std::size_t offset) {
    std::uint8_t bytes[4] = {};
    for (std::size_t i = 0; i < 4 && offset + i < file.size(); ++i) bytes[i] = file[offset + i];
    return ReadLittleEndian32(bytes);
}

}  // namespace

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void LoadBmpIgnoringImageSize(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    // Only info headers of 40 bytes or more hold the image size at offset
    // 34; in the 12-byte OS/2 layout those bytes are colours or pixels and
    // count as they are.
    const bool hasImageSizeField = HeaderField(file, kInfoHeaderSizeAt) >= 40;
    if (!hasImageSizeField || HeaderField(file, kImageSizeAt) == 0) return DecodeBmp(file, name, sink);
    // A file shorter than the header is read with the bytes it lacks as
    // zeros, the size field among them.
    if (file.size() < kHeaderSize) {
        std::array<std::uint8_t, kHeaderSize> header{};
        std::copy(file.begin(), file.end(), header.begin());
        std::fill_n(header.begin() + kImageSizeAt, 4, 0);
        return DecodeBmp(header, name, sink);
    }
    DecodeBmp(file, name, sink, StoredImageSize::Ignored);
}

}  // namespace quib

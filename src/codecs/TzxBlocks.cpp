#include "codecs/TzxBlocks.h"

#include <cstdio>
#include <string>

#include "codecs/ByteReader.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

constexpr std::string_view kSignature = "ZXTape!\x1A";
constexpr std::size_t kHeaderSize = kSignature.size() + 2;  // and the version, major and minor

// How a block's length follows its kind byte: a fixed part, then a count
// (of `countBytes` bytes at `countAt` in the fixed part) of items of
// `itemSize` bytes. Data blocks hold the bytes a loader reads after their
// fixed part.
struct BlockLayout {
    std::uint8_t kind;
    std::size_t fixed;
    std::size_t countAt;
    std::size_t countBytes;  // 0: no count
    std::size_t itemSize;
    bool data;
};

constexpr BlockLayout kLayouts[] = {
    {0x10, 0x04, 0x02, 2, 1, true},   // standard speed data
    {0x11, 0x12, 0x0F, 3, 1, true},   // turbo speed data
    {0x12, 0x04, 0, 0, 0, false},     // pure tone
    {0x13, 0x01, 0x00, 1, 2, false},  // pulses
    {0x14, 0x0A, 0x07, 3, 1, true},   // pure data
    {0x15, 0x08, 0x05, 3, 1, false},  // direct recording
    {0x16, 0x04, 0x00, 4, 1, false},  // C64 ROM data (version 1.13 and before)
    {0x17, 0x04, 0x00, 4, 1, false},  // C64 turbo data (version 1.13 and before)
    {0x18, 0x04, 0x00, 4, 1, false},  // CSW recording
    {0x19, 0x04, 0x00, 4, 1, false},  // generalised data
    {0x20, 0x02, 0, 0, 0, false},     // pause or stop
    {0x21, 0x01, 0x00, 1, 1, false},  // group start
    {0x22, 0x00, 0, 0, 0, false},     // group end
    {0x23, 0x02, 0, 0, 0, false},     // jump
    {0x24, 0x02, 0, 0, 0, false},     // loop start
    {0x25, 0x00, 0, 0, 0, false},     // loop end
    {0x26, 0x02, 0x00, 2, 2, false},  // call sequence
    {0x27, 0x00, 0, 0, 0, false},     // return
    {0x28, 0x02, 0x00, 2, 1, false},  // select
    {0x2A, 0x04, 0x00, 4, 1, false},  // stop on a 48K machine
    {0x2B, 0x04, 0x00, 4, 1, false},  // signal level
    {0x30, 0x01, 0x00, 1, 1, false},  // text
    {0x31, 0x02, 0x01, 1, 1, false},  // message
    {0x32, 0x02, 0x00, 2, 1, false},  // archive information
    {0x33, 0x01, 0x00, 1, 3, false},  // hardware
    {0x34, 0x08, 0, 0, 0, false},     // emulation information (version 1.13 and before)
    {0x35, 0x14, 0x10, 4, 1, false},  // custom information
    {0x40, 0x04, 0x01, 3, 1, false},  // snapshot (version 1.13 and before)
    {0x5A, 0x09, 0, 0, 0, false},     // glue
};

const BlockLayout* LayoutOf(std::uint8_t kind) {
    for (const BlockLayout& layout : kLayouts)
        if (layout.kind == kind) return &layout;
    return nullptr;
}

}  // namespace

void ReadTzxBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take) {
    const auto invalid = [&](const std::string& problem) {
        return PictureError(PictureError::Kind::Invalid, problem, path);
    };
    if (file.size() < kHeaderSize ||
        std::string_view(reinterpret_cast<const char*>(file.data()), kSignature.size()) != kSignature)
        throw invalid("not a tape: its signature is missing");
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    for (std::size_t at = kHeaderSize; at < file.size();) {
        const BlockLayout* layout = LayoutOf(file[at]);
        if (!layout) {
            char kind[8];
            std::snprintf(kind, sizeof kind, "0x%02X", file[at]);
            throw invalid(std::string("tape: a block of an unknown kind, ") + kind);
        }
        ++at;
        if (!bytes.has(at, layout->fixed)) throw invalid("tape: a block is cut short");
        std::size_t count = 0;
        for (std::size_t i = 0; i < layout->countBytes; ++i)
            count |= std::size_t{file[at + layout->countAt + i]} << 8 * i;
        const std::size_t body = at + layout->fixed;
        // No product overflows: count has at most 32 bits, an item at most 3 bytes.
        if (!bytes.has(body, count * layout->itemSize)) throw invalid("tape: a block runs past the end of the file");
        if (layout->data && count > 0) take(file.subspan(body, count));
        at = body + count * layout->itemSize;
    }
}

}  // namespace quib

#include "codecs/PzxBlocks.h"

#include "codecs/ByteReader.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// A block: its 4-letter tag, the length of what follows, and that.
constexpr std::size_t kBlockHeader = 8;
// A DATA block's fixed part: the bit count (the top bit is the starting
// level), the tail pulse, and the number of pulses of a zero and of a one.
constexpr std::size_t kDataFixed = 8;
constexpr std::uint32_t kBitCountMask = 0x7FFFFFFF;
constexpr std::uint32_t kRomPulsesPerBit = 2;

bool HasTag(std::span<const std::uint8_t> block, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(block.data()), tag.size()) == tag;
}

}  // namespace

void ReadPzxBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take) {
    const auto invalid = [&](const char* problem) { return PictureError(PictureError::Kind::Invalid, problem, path); };
    if (file.size() < kBlockHeader || !HasTag(file, "PZXT")) throw invalid("not a tape: its signature is missing");
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    for (std::size_t at = 0; at < file.size();) {
        if (!bytes.has(at, kBlockHeader)) throw invalid("tape: a block is cut short");
        const std::size_t length = bytes.u32(at + 4);
        if (!bytes.has(at + kBlockHeader, length)) throw invalid("tape: a block runs past the end of the file");
        const std::span<const std::uint8_t> body = file.subspan(at + kBlockHeader, length);
        if (HasTag(file.subspan(at), "DATA")) {
            const ByteReader data(body, ByteOrder::LittleEndian);
            if (!data.has(0, kDataFixed)) throw invalid("tape: a data block is cut short");
            const std::uint32_t zeroPulses = data.u8(6), onePulses = data.u8(7);
            const std::size_t bitsAt = kDataFixed + 2 * (zeroPulses + onePulses);
            const std::size_t bits = data.u32(0) & kBitCountMask;
            if (!data.has(bitsAt, (bits + 7) / 8)) throw invalid("tape: a data block's bits run past its end");
            // A loader reads whole bytes; a last part of one is never a block's.
            if (zeroPulses == kRomPulsesPerBit && onePulses == kRomPulsesPerBit && bits >= 8)
                take(body.subspan(bitsAt, bits / 8));
        }
        at += kBlockHeader + length;
    }
}

}  // namespace quib

#include "codecs/PzxBlocks.h"

#include "codecs/ByteReader.h"
#include "codecs/TaggedBlocks.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// A DATA block's fixed part: the bit count (the top bit is the starting
// level), the tail pulse, and the number of pulses of a zero and of a one.
constexpr std::size_t kDataFixed = 8;
constexpr std::uint32_t kBitCountMask = 0x7FFFFFFF;
constexpr std::uint32_t kRomPulsesPerBit = 2;

}  // namespace

void ReadPzxBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take) {
    const auto invalid = [&](const char* problem) { return PictureError(PictureError::Kind::Invalid, problem, path); };
    if (!std::string_view(reinterpret_cast<const char*>(file.data()), file.size()).starts_with("PZXT"))
        throw invalid("not a tape: its signature is missing");
    ReadTaggedBlocks(file, 0, path, "tape", [&](std::string_view tag, std::span<const std::uint8_t> contents) {
        if (tag != "DATA") return;
        const ByteReader data(contents, ByteOrder::LittleEndian);
        if (!data.has(0, kDataFixed)) throw invalid("tape: a data block is cut short");
        const std::uint32_t zeroPulses = data.u8(6), onePulses = data.u8(7);
        const std::size_t bitsAt = kDataFixed + 2 * (zeroPulses + onePulses);
        const std::size_t bits = data.u32(0) & kBitCountMask;
        if (!data.has(bitsAt, (bits + 7) / 8)) throw invalid("tape: a data block's bits run past its end");
        // A loader reads whole bytes; a last part of one is never a block's.
        if (zeroPulses == kRomPulsesPerBit && onePulses == kRomPulsesPerBit && bits >= 8)
            take(contents.subspan(bitsAt, bits / 8));
    });
}

}  // namespace quib

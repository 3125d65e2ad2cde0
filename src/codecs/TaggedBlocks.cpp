/*
 * Walks the tagged blocks from `at` to the end of `file`, reading each 8-byte header (a tag, then
 * a 32-bit length) and handing the sink the tag and a view of the contents.
 */
#include "codecs/TaggedBlocks.h"

#include <string>

#include "codecs/ByteReader.h"
#include "platform/PictureError.h"

namespace quib {

void ReadTaggedBlocks(std::span<const std::uint8_t> file, std::size_t at, std::string_view path, std::string_view kind,
                      const TaggedBlockSink& take) {
    constexpr std::size_t kTagSize = 4, kHeaderSize = 8;
    const auto invalid = [&](const char* problem) {
        return PictureError(PictureError::Kind::Invalid, std::string(kind) + problem, path);
    };
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    while (at < file.size()) {
        if (!bytes.has(at, kHeaderSize)) throw invalid(": a block is cut short");
        const std::size_t length = bytes.u32(at + kTagSize);
        // Checking the length before subspan and the advance keeps `at` inside the file or exactly
        // at its end, so the loop ends there.
        if (!bytes.has(at + kHeaderSize, length)) throw invalid(": a block runs past the end of the file");
        take(std::string_view(reinterpret_cast<const char*>(file.data() + at), kTagSize),
             file.subspan(at + kHeaderSize, length));
        at += kHeaderSize + length;
    }
}

}  // namespace quib

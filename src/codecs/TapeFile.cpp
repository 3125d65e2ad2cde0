#include "codecs/TapeFile.h"

#include <string>

#include "codecs/ByteReader.h"
#include "codecs/Libspectrum.h"
#include "platform/Paths.h"
#include "platform/PictureError.h"

namespace quib {

std::vector<std::uint8_t> EncodeTap(const std::vector<TapeBlock>& blocks) {
    libspectrum::Initialise();
    const libspectrum::TapePointer tape(libspectrum_tape_alloc());
    for (const TapeBlock& bytes : blocks) {
        libspectrum_tape_block* block = libspectrum_tape_block_alloc(LIBSPECTRUM_TAPE_BLOCK_ROM);
        libspectrum_tape_block_set_data_length(block, bytes.size());
        libspectrum_tape_block_set_data(block, libspectrum::LibraryCopy(bytes.data(), bytes.size()));
        libspectrum_tape_block_set_pause(block, 1000);
        libspectrum_tape_append_block(tape.get(), block);
    }
    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    libspectrum::CheckWrite(libspectrum_tape_write(&buffer, &length, tape.get(), LIBSPECTRUM_ID_TAPE_TAP));
    return libspectrum::TakeBuffer(buffer, length);
}

namespace {

// A .tap file is nothing but blocks behind their lengths, read here: the
// library's own reader crashes on some damaged ones.
std::vector<TapeBlock> ReadTapBlocks(std::span<const std::uint8_t> file, std::string_view path) {
    std::vector<TapeBlock> blocks;
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    for (std::size_t at = 0; at < file.size();) {
        if (file.size() - at < 2)
            throw PictureError(PictureError::Kind::Invalid, "tape: a block's length is cut short", path);
        const std::size_t length = bytes.u16(at);
        at += 2;
        if (length > file.size() - at)
            throw PictureError(PictureError::Kind::Invalid, "tape: a block runs past the end of the file", path);
        if (length > 0) blocks.emplace_back(file.begin() + at, file.begin() + at + length);
        at += length;
    }
    return blocks;
}

// The kind a name says, so that the library never guesses it from the
// content, and the signature such a file starts with: the library takes a
// file for a compressed one by its content and can grow without end
// inflating a damaged one, so only the kind named, signed as it should be,
// reaches it.
libspectrum_id_t TapeKindNamed(std::span<const std::uint8_t> file, std::string_view path, std::string_view extension) {
    struct Kind {
        std::string_view extension;
        libspectrum_id_t id;
        std::string_view signature;
    };
    static constexpr Kind kKinds[] = {
        {".TZX", LIBSPECTRUM_ID_TAPE_TZX, "ZXTape!\x1A"},
        {".PZX", LIBSPECTRUM_ID_TAPE_PZX, "PZXT"},
        {".CSW", LIBSPECTRUM_ID_TAPE_CSW, "Compressed Square Wave\x1A"},
    };
    for (const Kind& kind : kKinds) {
        if (kind.extension != extension) continue;
        if (!std::string_view(reinterpret_cast<const char*>(file.data()), file.size()).starts_with(kind.signature))
            throw PictureError(PictureError::Kind::Invalid, "not a tape: its signature is missing", path);
        return kind.id;
    }
    throw PictureError(PictureError::Kind::Invalid, "not a tape (.tap, .tzx, .pzx or .csw)", path);
}

}  // namespace

std::vector<TapeBlock> ReadTapeBlocks(std::span<const std::uint8_t> file, std::string_view path) {
    const std::string extension = UpperAscii(ExtensionOf(path));
    if (extension == ".TAP") return ReadTapBlocks(file, path);
    const libspectrum_id_t kind = TapeKindNamed(file, path, extension);
    libspectrum::Initialise();
    const libspectrum::TapePointer tape(libspectrum_tape_alloc());
    const std::string name(path);
    libspectrum::CheckRead(libspectrum_tape_read(tape.get(), file.data(), file.size(), kind, name.c_str()), path);
    std::vector<TapeBlock> blocks;
    libspectrum_tape_iterator position;
    for (libspectrum_tape_block* block = libspectrum_tape_iterator_init(&position, tape.get()); block;
         block = libspectrum_tape_iterator_next(&position)) {
        switch (libspectrum_tape_block_type(block)) {
            case LIBSPECTRUM_TAPE_BLOCK_ROM:
            case LIBSPECTRUM_TAPE_BLOCK_TURBO:
            case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA: {
                const libspectrum_byte* data = libspectrum_tape_block_data(block);
                blocks.emplace_back(data, data + libspectrum_tape_block_data_length(block));
                break;
            }
            default: break;
        }
    }
    return blocks;
}

}  // namespace quib

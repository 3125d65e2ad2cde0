/*
 * Writes .tap files through libspectrum and reads .tap, .tzx and .pzx tapes with the program's own
 * readers, picked by the path's extension. EncodeTap appends one ROM block per TapeBlock to a
 * library tape and lets the library write it out; the readers hand each loadable block to the sink
 * as a view into the file, in tape order.
 */
#include "codecs/TapeFile.h"

#include <string>

#include "codecs/ByteReader.h"
#include "codecs/Libspectrum.h"
#include "codecs/PzxBlocks.h"
#include "codecs/TzxBlocks.h"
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
        // Each block is followed by a one-second pause, as libspectrum counts pauses in
        // milliseconds.
        libspectrum_tape_block_set_pause(block, 1000);
        libspectrum_tape_append_block(tape.get(), block);
    }
    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    libspectrum::CheckWrite(libspectrum_tape_write(&buffer, &length, tape.get(), LIBSPECTRUM_ID_TAPE_TAP));
    return libspectrum::TakeBuffer(buffer, length);
}

namespace {

// A .tap file is nothing but blocks behind their lengths.
void ReadTapBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take) {
    const ByteReader bytes(file, ByteOrder::LittleEndian);
    for (std::size_t at = 0; at < file.size();) {
        // Fewer than two bytes left cannot hold a length, so a stray trailing byte is refused
        // rather than read past.
        if (file.size() - at < 2)
            throw PictureError(PictureError::Kind::Invalid, "tape: a block's length is cut short", path);
        const std::size_t length = bytes.u16(at);
        at += 2;
        // The length is compared with what remains rather than with at + length, so the check
        // cannot overflow.
        if (length > file.size() - at)
            throw PictureError(PictureError::Kind::Invalid, "tape: a block runs past the end of the file", path);
        // An empty block is skipped, but the position still moves past its length field.
        if (length > 0) take(file.subspan(at, length));
        at += length;
    }
}

}  // namespace

// The readers are the program's own, not the library's: its readers trust
// lengths they have not checked against the file, and hold every block as
// an object of its own.
void ReadTapeBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take) {
    // Upper-casing makes the match ignore case, so "game.Tzx" goes to the .tzx reader.
    const std::string extension = UpperAscii(ExtensionOf(path));
    if (extension == ".TAP") return ReadTapBlocks(file, path, take);
    if (extension == ".TZX") return ReadTzxBlocks(file, path, take);
    if (extension == ".PZX") return ReadPzxBlocks(file, path, take);
    if (extension == ".CSW")
        throw PictureError(
            PictureError::Kind::Invalid,
            "a .csw tape is a recording of the sound, which is not read: only .tap, .tzx and .pzx tapes are", path);
    throw PictureError(PictureError::Kind::Invalid, "not a tape (.tap, .tzx or .pzx)", path);
}

}  // namespace quib

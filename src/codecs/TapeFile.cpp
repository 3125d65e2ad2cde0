#include "codecs/TapeFile.h"

#include <string>

#include "codecs/Libspectrum.h"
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

std::vector<TapeBlock> ReadTapeBlocks(std::span<const std::uint8_t> file, std::string_view path) {
    libspectrum::Initialise();
    const libspectrum::TapePointer tape(libspectrum_tape_alloc());
    const std::string name(path);
    libspectrum::CheckRead(
        libspectrum_tape_read(tape.get(), file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name.c_str()), path);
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

// The tape readers: one input is a .tap, .tzx or .pzx file (its first byte
// picks the name the reader is given, which decides the kind), and its
// screens are looked for.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "codecs/TapeFile.h"
#include "platform/PictureError.h"
#include "zx/ScreenTape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"fuzz.tap", "fuzz.tzx", "fuzz.pzx"};
    try {
        quib::TapeScreenFinder finder;
        quib::ReadTapeBlocks(std::span<const std::uint8_t>(data + 1, size - 1), kNames[data[0] % 3], std::ref(finder));
    } catch (const quib::PictureError&) {
    }
    return 0;
}

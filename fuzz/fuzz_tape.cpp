// The tape reader: one input is a .tap, .tzx, .pzx or .csw file (its first
// byte picks the name libspectrum sees, which decides the kind for a TAP
// file, the one kind without a signature), and its screens are looked for.

#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/TapeFile.h"
#include "platform/PictureError.h"
#include "zx/ScreenTape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"fuzz.tap", "fuzz.tzx", "fuzz.pzx", "fuzz.csw"};
    try {
        quib::ScreensOnTape(
            quib::ReadTapeBlocks(std::span<const std::uint8_t>(data + 1, size - 1), kNames[data[0] % 4]));
    } catch (const quib::PictureError&) {
    }
    return 0;
}

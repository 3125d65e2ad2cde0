// The snapshot reader: one input is a .sna, .z80 or .szx file, its first
// byte picking the name the reader is given, which decides the kind.

#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/SnapshotFile.h"
#include "platform/PictureError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"fuzz.sna", "fuzz.z80", "fuzz.szx"};
    try {
        quib::ReadSnapshotScreen(std::span<const std::uint8_t>(data + 1, size - 1), kNames[data[0] % 3]);
    } catch (const quib::PictureError&) {
    }
    return 0;
}

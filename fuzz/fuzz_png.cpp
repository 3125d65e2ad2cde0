#include "FuzzDecoder.h"
#include "codecs/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, quib::DecodePng);
}

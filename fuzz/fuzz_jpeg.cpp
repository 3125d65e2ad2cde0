#include "FuzzDecoder.h"
#include "codecs/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, quib::DecodeJpeg);
}

#include "FuzzDecoder.h"
#include "platform/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, quib::DecodeBmp);
}

#include "FuzzDecoder.h"
#include "intake/LoadBmpIgnoringImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, quib::LoadBmpIgnoringImageSize);
}

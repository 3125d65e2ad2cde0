#include "FuzzDecoder.h"
#include "codecs/PictureFormats.h"

// The BMP decoder as the program loads pictures, stored image size ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size, quib::FormatOfName("fuzz.bmp")->decode);
}

#include "FuzzDecoder.h"
#include "codecs/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return quib::FuzzDecoder(data, size,
                             [](std::span<const std::uint8_t> file, std::string_view name, quib::RowSink& sink) {
                                 quib::DecodeBmp(file, name, sink, {quib::StoredImageSize::Ignored});
                             });
}

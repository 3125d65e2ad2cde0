#include "codecs/PictureFormats.h"

#include <array>

#include "codecs/BmpDecoder.h"
#include "codecs/GifDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"
#include "platform/Paths.h"

namespace quib {
namespace {

void DecodeBmpAsLoaded(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    DecodeBmp(file, name, sink, {StoredImageSize::Ignored});
}

constexpr std::array<PictureFormat, 4> kFormats = {{
    {"BMP", "BM", "BM", DecodeBmpAsLoaded},
    {"GIF", "GI", "GI", DecodeGif},
    {"PNG", "PN", "PN", DecodePng},
    {"JPEG", "\xFF\xD8\xFF", "JP", DecodeJpeg},
}};

}  // namespace

std::span<const PictureFormat> PictureFormats() {
    return kFormats;
}

const PictureFormat* FormatOfContent(std::span<const std::uint8_t> head) {
    const std::size_t start = !head.empty() && head[0] == 137 ? 1 : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(head.data()) + start, head.size() - start);
    for (const PictureFormat& format : kFormats)
        if (bytes.starts_with(format.signature)) return &format;
    return nullptr;
}

const PictureFormat* FormatOfName(const std::string& path) {
    const std::string letters = (UpperAscii(ExtensionOf(path)) + "   ").substr(1, 2);
    for (const PictureFormat& format : kFormats)
        if (letters == format.extensionLetters) return &format;
    return nullptr;
}

}  // namespace quib

/*
 * A fixed table of four formats answers every lookup: the kind a file is by its first bytes, the
 * kind it would be by its extension, and the lists of names and patterns the program shows. Each
 * entry pairs a display name, a signature, up to two upper-case extensions and a decoder. Table
 * order sets the order of FormatNames and PictureNamePatterns and decides which entry wins when
 * several could match.
 */
#include "codecs/PictureFormats.h"

#include <algorithm>
#include <array>

#include "codecs/BmpDecoder.h"
#include "codecs/GifDecoder.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"
#include "platform/Paths.h"

namespace quib {
namespace {

void DecodeBmpAsLoaded(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    // Wraps DecodeBmp with StoredImageSize::Ignored so that it fits the three-argument
    // PictureDecoder signature.
    DecodeBmp(file, name, sink, {StoredImageSize::Ignored});
}

constexpr std::array<PictureFormat, 4> kFormats = {{
    {"BMP", "BM", {".BMP"}, DecodeBmpAsLoaded},
    {"GIF", "GI", {".GIF"}, DecodeGif},
    {"PNG", "PN", {".PNG"}, DecodePng},
    {"JPEG", "\xFF\xD8\xFF", {".JPG", ".JPEG"}, DecodeJpeg},
}};

}  // namespace

std::span<const PictureFormat> PictureFormats() {
    return kFormats;
}

std::string FormatNames(std::string_view lastSeparator) {
    std::string names;
    for (std::size_t index = 0; index < kFormats.size(); ++index) {
        // Only the last gap gets lastSeparator; with four entries, index 3 gives "BMP, GIF, PNG
        // and JPEG".
        if (index > 0) names += index + 1 == kFormats.size() ? lastSeparator : std::string_view(", ");
        names += kFormats[index].name;
    }
    return names;
}

std::string PictureNamePatterns() {
    std::string patterns;
    for (const PictureFormat& format : kFormats)
        for (const std::string_view extension : format.extensions) {
            // Skips the empty second place of formats with one extension.
            if (extension.empty()) continue;
            if (!patterns.empty()) patterns += ' ';
            patterns += '*';
            for (const char letter : extension)
                patterns += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        }
    return patterns;
}

const PictureFormat* FormatOfContent(std::span<const std::uint8_t> head) {
    // With the leading 137 skipped, a PNG's bytes 137 'P' 'N' 'G' are checked as "PNG…", which
    // starts with "PN".
    const std::size_t start = !head.empty() && head[0] == 137 ? 1 : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(head.data()) + start, head.size() - start);
    for (const PictureFormat& format : kFormats)
        if (bytes.starts_with(format.signature)) return &format;
    return nullptr;
}

const PictureFormat* FormatOfName(const std::string& path) {
    // The three spaces keep substr valid for short or missing extensions: ".JPE" gives "JP", and
    // an empty extension gives two spaces, which match no format.
    const std::string letters = (UpperAscii(ExtensionOf(path)) + "   ").substr(1, 2);
    for (const PictureFormat& format : kFormats)
        if (letters == format.extensions[0].substr(1, 2)) return &format;
    return nullptr;
}

bool HasPictureExtension(std::string_view path) {
    // The whole upper-case extension, dot included, must equal a listed one, so ".jpe" is false
    // here though FormatOfName maps it to JPEG.
    const std::string extension = UpperAscii(ExtensionOf(path));
    // Not the empty places of the table.
    if (extension.empty()) return false;
    return std::any_of(kFormats.begin(), kFormats.end(), [&](const PictureFormat& format) {
        return std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end();
    });
}

}  // namespace quib

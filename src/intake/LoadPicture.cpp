#include "intake/LoadPicture.h"

#include <array>
#include <string_view>

#include "intake/LoadBmpIgnoringImageSize.h"
#include "intake/ProfileToSrgbSink.h"
#include "intake/ScaleToScreenSink.h"
#include "platform/Files.h"
#include "platform/GifDecoder.h"
#include "platform/JpegDecoder.h"
#include "platform/MappedFile.h"
#include "platform/Paths.h"
#include "platform/PictureError.h"
#include "platform/PngDecoder.h"
#include "zx/PictureMargin.h"

namespace quib {
namespace {

using Decoder = void (*)(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

// The kinds of picture and their decoders. A kind is told by the file's
// first bytes, after a leading byte 137 (PNG's) when there is one, or, for a
// file that cannot be opened, by the two characters after the dot of its
// extension (.jpg and .jpeg both give "JP").
struct PictureFormat {
    std::string_view signature;
    std::string_view extensionLetters;
    Decoder decode;
};

constexpr std::array<PictureFormat, 4> kFormats = {{
    {"PN", "PN", DecodePng},
    {"GI", "GI", DecodeGif},
    {"BM", "BM", LoadBmpIgnoringImageSize},
    {"\xFF\xD8\xFF", "JP", DecodeJpeg},
}};

const PictureFormat* FormatOf(std::span<const std::uint8_t> head) {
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

}  // namespace

PictureLoad LoadPicture(const std::string& path, Fit fit, EmbeddedProfile profile) {
    if (!IsExistingFile(path)) return {std::nullopt, NotLoaded::Missing};
    const MappedFile file(path);
    if (file.status() == MappedFile::Status::NotRegularFile) return {std::nullopt, NotLoaded::NotRegularFile};
    const bool opened = file.status() == MappedFile::Status::Mapped;
    const PictureFormat* format = opened ? FormatOf(file.bytes()) : FormatOfName(path);
    if (!format) return {std::nullopt, NotLoaded::NotAPicture};
    // The decoder the name chose cannot read the file either.
    if (!opened) throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: " + file.problem(), path);

    LoadedPicture loaded;
    // The fitting sink reads sRGB colours when the profile is applied.
    const auto decode = [&](RowSink& sink) {
        ProfileToSrgbSink toSrgb(sink);
        format->decode(file.bytes(), path,
                       profile == EmbeddedProfile::ConvertToSrgb ? static_cast<RowSink&>(toSrgb) : sink);
    };
    // A file another program truncated or rewrote while it was decoded gave
    // the decoder a mix of old bytes, new ones and zeros: whatever came of
    // it, and whatever fault the decoder found in it, the file changed.
    const auto requireUnchanged = [&] {
        if (file.changed()) throw PictureError(PictureError::Kind::Unreadable, "File changed while it was read", path);
    };
    try {
        if (fit == Fit::Crop) {
            CropToScreenSink sink(loaded.picture);
            decode(sink);
        } else {
            ScaleToScreenSink sink(loaded.picture, fit);
            decode(sink);
            sink.finish();
        }
    } catch (const PictureError&) {
        requireUnchanged();
        throw;
    }
    requireUnchanged();
    loaded.proposal = ProposeBackground(loaded.picture);
    ShowBackgroundAroundPicture(loaded.picture, loaded.proposal);
    return {std::move(loaded), {}};
}

}  // namespace quib

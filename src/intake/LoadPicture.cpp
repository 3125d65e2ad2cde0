#include "intake/LoadPicture.h"

#include "codecs/PictureFormats.h"
#include "intake/ProfileToSrgbSink.h"
#include "intake/ScaleToScreenSink.h"
#include "platform/Files.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"
#include "zx/PictureMargin.h"

namespace quib {

void DecodeOntoScreen(std::span<const std::uint8_t> file, std::string_view name, PictureDecoder decode, Fit fit,
                      EmbeddedProfile profile, ScreenPicture& picture) {
    // The fitting sink reads sRGB colours when the profile is applied.
    const auto decodeInto = [&](RowSink& sink) {
        ProfileToSrgbSink toSrgb(sink);
        decode(file, name, profile == EmbeddedProfile::ConvertToSrgb ? static_cast<RowSink&>(toSrgb) : sink);
    };
    if (fit == Fit::Crop) {
        CropToScreenSink sink(picture);
        decodeInto(sink);
    } else {
        ScaleToScreenSink sink(picture, fit);
        decodeInto(sink);
        sink.finish();
    }
}

PictureLoad LoadPicture(const std::string& path, Fit fit, EmbeddedProfile profile) {
    if (!IsExistingFile(path)) return {std::nullopt, NotLoaded::Missing};
    const MappedFile file(path);
    if (file.status() == MappedFile::Status::NotRegularFile) return {std::nullopt, NotLoaded::NotRegularFile};
    const bool opened = file.status() == MappedFile::Status::Mapped;
    const PictureFormat* format = opened ? FormatOfContent(file.bytes()) : FormatOfName(path);
    if (!format) return {std::nullopt, NotLoaded::NotAPicture};
    // The decoder the name chose cannot read the file either.
    if (!opened) throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: " + file.problem(), path);

    LoadedPicture loaded;
    // A file another program truncated or rewrote while it was decoded gave
    // the decoder a mix of old bytes, new ones and zeros: whatever came of
    // it, and whatever fault the decoder found in it, the file changed.
    const auto requireUnchanged = [&] {
        if (file.changed()) throw PictureError(PictureError::Kind::Unreadable, "File changed while it was read", path);
    };
    try {
        DecodeOntoScreen(file.bytes(), path, format->decode, fit, profile, loaded.picture);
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

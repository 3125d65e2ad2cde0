#include "intake/LoadPicture.h"

#include "codecs/PictureFormats.h"
#include "intake/ProfileToSrgbSink.h"
#include "intake/ScaleToScreenSink.h"
#include "platform/Files.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"
#include "zx/PictureMargin.h"

namespace quib {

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

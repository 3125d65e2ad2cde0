#include "intake/LoadPicture.h"

#include <array>
#include <string_view>

#include "intake/LoadBmpIgnoringImageSize.h"
#include "platform/Files.h"
#include "platform/GifDecoder.h"
#include "platform/MappedFile.h"
#include "platform/Paths.h"
#include "platform/PictureError.h"
#include "platform/PngDecoder.h"

namespace quib {
namespace {

enum class PictureKind { Bmp, Gif, Png };

// The two signature characters: the file's first two bytes, after a
// leading byte 137 (PNG's) when there is one.
std::string Signature(std::span<const std::uint8_t> head) {
    const std::size_t start = !head.empty() && head[0] == 137 ? 1 : 0;
    if (head.size() < start + 2) return {};
    return {static_cast<char>(head[start]), static_cast<char>(head[start + 1])};
}

// A file that cannot be opened is told by the two characters after the dot
// of its extension.
std::string SignatureOfName(const std::string& path) { return (UpperAscii(ExtensionOf(path)) + "   ").substr(1, 2); }

std::optional<PictureKind> KindOf(const std::string& signature) {
    constexpr std::array<std::pair<std::string_view, PictureKind>, 3> kSignatures = {{
        {"PN", PictureKind::Png}, {"GI", PictureKind::Gif}, {"BM", PictureKind::Bmp}}};
    for (const auto& [text, kind] : kSignatures)
        if (signature == text) return kind;
    return std::nullopt;
}

}  // namespace

PictureLoad LoadPicture(const std::string& path) {
    if (!IsExistingFile(path)) return {std::nullopt, NotLoaded::Missing};
    const MappedFile file(path);
    if (file.status() == MappedFile::Status::NotRegularFile) return {std::nullopt, NotLoaded::NotRegularFile};
    const bool opened = file.status() == MappedFile::Status::Mapped;
    const std::optional<PictureKind> kind = KindOf(opened ? Signature(file.bytes()) : SignatureOfName(path));
    if (!kind) return {std::nullopt, NotLoaded::NotAPicture};
    // The decoder the name chose cannot read the file either.
    if (!opened) throw PictureError(PictureError::Kind::Unreadable, "Cannot open file: " + file.problem(), path);

    LoadedPicture loaded;
    CropToScreenSink sink(loaded.picture);
    switch (*kind) {
        case PictureKind::Png: DecodePng(file.bytes(), path, sink); break;
        case PictureKind::Gif: DecodeGif(file.bytes(), path, sink); break;
        case PictureKind::Bmp: LoadBmpIgnoringImageSize(file.bytes(), path, sink); break;
    }
    loaded.proposal = DetectBackground(loaded.picture.frame);
    return {std::move(loaded), {}};
}

}  // namespace quib

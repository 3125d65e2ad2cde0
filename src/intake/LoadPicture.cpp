#include "intake/LoadPicture.h"

#include <array>
#include <string_view>

#include "intake/LoadBmpIgnoringImageSize.h"
#include "platform/Files.h"
#include "platform/GifDecoder.h"
#include "platform/Paths.h"
#include "platform/PngDecoder.h"

namespace quib {
namespace {

enum class PictureKind { Bmp, Gif, Png };

// The two signature characters: the file's first two bytes, after a
// leading byte 137 (PNG's) when there is one. A file that cannot be opened
// is told by the two characters after the dot of its extension.
std::string Signature(const std::string& path) {
    if (const auto head = ReadFileStart(path, 3)) {
        const std::size_t start = !head->empty() && (*head)[0] == 137 ? 1 : 0;
        if (head->size() < start + 2) return {};
        return {static_cast<char>((*head)[start]), static_cast<char>((*head)[start + 1])};
    }
    return (UpperAscii(ExtensionOf(path)) + "   ").substr(1, 2);
}

std::optional<PictureKind> KindOf(const std::string& signature) {
    constexpr std::array<std::pair<std::string_view, PictureKind>, 3> kSignatures = {{
        {"PN", PictureKind::Png}, {"GI", PictureKind::Gif}, {"BM", PictureKind::Bmp}}};
    for (const auto& [text, kind] : kSignatures)
        if (signature == text) return kind;
    return std::nullopt;
}

void LoadPng(const std::string& path, ScreenPicture& picture) {
    const DecodedPicture png = DecodePng(ReadWholeFile(path), path);
    picture.height = png.pixels.height();
    picture.width = png.pixels.width();
    const CropOffsets crop = FitToScreen(picture.width, picture.height);
    picture.frame.draw(png.pixels, png.drawn, -crop.cropX, -crop.cropY);
}

// Two images make a flash pair: both drawn opaque at the crop offsets,
// their positions on the logical screen ignored. Otherwise only the first
// image is drawn, at its position, its transparent pixels left undrawn.
void LoadGif(const std::string& path, ScreenPicture& picture) {
    const GifPicture gif = DecodeGif(ReadWholeFile(path), path);
    picture.height = gif.height;
    picture.width = gif.width;
    const CropOffsets crop = FitToScreen(picture.width, picture.height);
    if (gif.imageCount == 2) {
        picture.hasFlash = true;
        picture.frame.draw(gif.images[0].picture.pixels, -crop.cropX, -crop.cropY);
        picture.flashFrame.draw(gif.images[1].picture.pixels, -crop.cropX, -crop.cropY);
    } else if (!gif.images.empty()) {
        const GifImage& first = gif.images.front();
        picture.frame.draw(first.picture.pixels, first.picture.drawn, first.left - crop.cropX,
                              first.top - crop.cropY);
    }
}

void LoadBmp(const std::string& path, ScreenPicture& picture) {
    const std::optional<Raster> bmp = LoadBmpIgnoringImageSize(path);
    if (!bmp) return;  // gone since it was sniffed: nothing to draw
    picture.height = bmp->height();
    picture.width = bmp->width();
    const CropOffsets crop = FitToScreen(picture.width, picture.height);
    picture.frame.draw(*bmp, -crop.cropX, -crop.cropY);
}

}  // namespace

CropOffsets FitToScreen(int& width, int& height) {
    CropOffsets crop;
    if (height > kScreenHeight) crop.cropY = (height - kScreenHeight) / 2;
    if (width > kScreenWidth) crop.cropX = (width - kScreenWidth) / 2;
    if (width > kScreenWidth) width = kScreenWidth;
    if (height > kScreenHeight) height = kScreenHeight;
    return crop;
}

std::optional<LoadedPicture> LoadPicture(const std::string& path) {
    if (!IsExistingFile(path)) return std::nullopt;
    const std::optional<PictureKind> kind = KindOf(Signature(path));
    if (!kind) return std::nullopt;

    LoadedPicture loaded;
    switch (*kind) {
        case PictureKind::Png: LoadPng(path, loaded.picture); break;
        case PictureKind::Gif: LoadGif(path, loaded.picture); break;
        case PictureKind::Bmp: LoadBmp(path, loaded.picture); break;
    }
    loaded.proposal = DetectBackground(loaded.picture.frame);
    return loaded;
}

}  // namespace quib

#include "platform/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>

#include "platform/PictureError.h"
#include "platform/PictureLimits.h"

namespace quib {
namespace {

constexpr std::size_t kImagesKept = 2;

struct GifInput {
    std::span<const std::uint8_t> file;
    std::size_t offset = 0;
    bool ranOut = false;  // giflib asked for bytes past the end

    bool atEnd() const { return offset == file.size(); }
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t wanted = static_cast<std::size_t>(std::max(length, 0));
    const std::size_t count = std::min(wanted, input->file.size() - input->offset);
    std::copy_n(input->file.begin() + static_cast<std::ptrdiff_t>(input->offset), count, out);
    input->offset += count;
    input->ranOut = count < wanted;
    return static_cast<int>(count);
}

// The one place where giflib's error codes become our error. Whatever the
// code, a read past the end means the file is cut short. giflib also says
// "read failed" for an LZW code size beyond 8, and some failures leave no
// code at all (0), for which GifErrorString has no text.
[[noreturn]] void ThrowGifError(int code, const GifInput& input, std::string_view name) {
    if (input.ranOut) throw PictureError(PictureError::Kind::Truncated, "GIF: unexpected end of file", name);
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM) throw std::bad_alloc();
    const char* text = GifErrorString(code);
    const bool told = code != D_GIF_ERR_READ_FAILED && text != nullptr;
    throw PictureError(PictureError::Kind::Invalid, std::string("GIF: ") + (told ? text : "damaged image data"), name);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

class GifReader {
public:
    GifReader(std::span<const std::uint8_t> file, std::string_view name) : input_{file}, name_(name) {
        int error = D_GIF_SUCCEEDED;
        gif_.reset(DGifOpen(&input_, ReadFromMemory, &error));
        if (!gif_) ThrowGifError(error, input_, name_);
    }

    GifPicture read();

private:
    void check(int result) const {
        if (result == GIF_ERROR) ThrowGifError(gif_->Error, input_, name_);
    }
    void readExtension();
    void readImageDescriptor();
    GifImage decodeImage();
    void skipImageData();

    GifInput input_;
    std::string_view name_;
    GifHandle gif_;
    int transparentIndex_ = NO_TRANSPARENT_COLOR;  // from the control block waiting for the next image
};

GifPicture GifReader::read() {
    GifPicture picture;
    picture.width = gif_->SWidth;
    picture.height = gif_->SHeight;
    // A file that stops cleanly between records has lost no more than its
    // trailer, and bytes that start no record are taken for the trailer:
    // everything drawn is there. Only a record cut short is an error.
    while (!input_.atEnd()) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        const int result = DGifGetRecordType(gif_.get(), &record);
        if (result == GIF_ERROR && gif_->Error == D_GIF_ERR_WRONG_RECORD) break;
        check(result);
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            readExtension();
            continue;
        }
        readImageDescriptor();
        const GifImageDesc& desc = gif_->Image;
        picture.width = std::max(picture.width, desc.Left + desc.Width);
        picture.height = std::max(picture.height, desc.Top + desc.Height);
        if (picture.images.size() < kImagesKept) {
            picture.images.push_back(decodeImage());
        } else {
            skipImageData();
        }
        ++picture.imageCount;
        transparentIndex_ = NO_TRANSPARENT_COLOR;
    }
    // Nothing to draw: refused rather than shown as a blank screen.
    if (picture.imageCount == 0) throw PictureError(PictureError::Kind::NoImage, "GIF file holds no image", name_);
    return picture;
}

// Only a graphic control block matters here: its transparent index belongs to
// the image that follows. A plain-text block would use it up instead; a
// control block of the wrong length is ignored.
void GifReader::readExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    check(DGifGetExtension(gif_.get(), &code, &block));
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparentIndex_ = control.TransparentColor;
    } else if (code == PLAINTEXT_EXT_FUNC_CODE) {
        transparentIndex_ = NO_TRANSPARENT_COLOR;
    }
    while (block != nullptr) check(DGifGetExtensionNext(gif_.get(), &block));
}

// DGifGetImageDesc also files a copy of every descriptor (and its local
// colour table) in SavedImages, which only DGifSlurp uses. Dropping it after
// each image keeps a file of a million tiny frames from growing memory.
void GifReader::readImageDescriptor() {
    check(DGifGetImageDesc(gif_.get()));
    GifFreeSavedImages(gif_.get());
    gif_->ImageCount = 0;
}

void GifReader::skipImageData() {
    int codeSize = 0;
    GifByteType* block = nullptr;
    check(DGifGetCode(gif_.get(), &codeSize, &block));
    while (block != nullptr) check(DGifGetCodeNext(gif_.get(), &block));
}

// Colours for every possible index. An image without any colour table, and
// an index past the end of its table, get black: drawing something harmless
// beats refusing a picture whose other pixels are fine.
std::array<Rgb, 256> ColorLookup(const ColorMapObject* table) {
    std::array<Rgb, 256> lookup{};
    if (table == nullptr) return lookup;
    const int count = std::min(table->ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& color = table->Colors[i];
        lookup[static_cast<std::size_t>(i)] = static_cast<Rgb>(color.Red) | static_cast<Rgb>(color.Green) << 8 |
                                              static_cast<Rgb>(color.Blue) << 16;
    }
    return lookup;
}

struct InterlacePass {
    int firstRow;
    int step;
};
constexpr std::array<InterlacePass, 4> kInterlacedPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
constexpr std::array<InterlacePass, 1> kSequentialPass{{{0, 1}}};

GifImage GifReader::decodeImage() {
    const GifImageDesc& desc = gif_->Image;
    GifImage image;
    image.left = desc.Left;
    image.top = desc.Top;
    if (desc.Width == 0 || desc.Height == 0) {
        skipImageData();
        return image;
    }
    RequireAllowedSize(desc.Width, desc.Height, name_);

    const auto lookup = ColorLookup(desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap);
    const int width = desc.Width;
    const int height = desc.Height;
    Raster& pixels = image.picture.pixels;
    pixels.reset(width, height);
    std::vector<std::uint8_t>& drawn = image.picture.drawn;
    if (transparentIndex_ != NO_TRANSPARENT_COLOR) drawn.resize(static_cast<std::size_t>(width) * height);

    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    const std::span<const InterlacePass> passes =
        desc.Interlace ? std::span<const InterlacePass>(kInterlacedPasses) : std::span<const InterlacePass>(kSequentialPass);
    for (const InterlacePass& pass : passes) {
        for (int y = pass.firstRow; y < height; y += pass.step) {
            check(DGifGetLine(gif_.get(), line.data(), width));
            Rgb* row = pixels.row(y);
            for (int x = 0; x < width; ++x) row[x] = lookup[line[static_cast<std::size_t>(x)]];
            if (!drawn.empty()) {
                std::uint8_t* mask = drawn.data() + static_cast<std::size_t>(y) * width;
                for (int x = 0; x < width; ++x) mask[x] = line[static_cast<std::size_t>(x)] != transparentIndex_;
            }
        }
    }
    return image;
}

}  // namespace

GifPicture DecodeGif(std::span<const std::uint8_t> file, std::string_view name) {
    return GifReader(file, name).read();
}

}  // namespace quib

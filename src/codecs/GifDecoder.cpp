#include "codecs/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "codecs/PackedRows.h"
#include "codecs/PictureLimits.h"
#include "platform/MappedFile.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

constexpr int kFramesDelivered = 2;

struct GifInput {
    std::span<const std::uint8_t> file;
    std::size_t offset = 0;
    bool ranOut = false;  // giflib asked for bytes past the end
    ReleaseBehind release{file};

    bool atEnd() const { return offset == file.size(); }
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    const std::size_t wanted = static_cast<std::size_t>(std::max(length, 0));
    const std::size_t count = std::min(wanted, input->file.size() - input->offset);
    std::copy_n(input->file.begin() + static_cast<std::ptrdiff_t>(input->offset), count, out);
    input->offset += count;
    input->ranOut = count < wanted;
    input->release.advance(input->offset);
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

// Reads the file record by record. The picture's size covers every image
// and the images must be counted, so a first walk over the whole file takes
// the layout (image data is skipped undecoded), and a second one decodes the
// frames the sink wants. A fault the first walk meets beyond those frames is
// reported once they are delivered, so errors come in file order.
class GifReader {
public:
    GifReader(std::span<const std::uint8_t> file, std::string_view name) : input_{file}, name_(name) {
        int error = D_GIF_SUCCEEDED;
        gif_.reset(DGifOpen(&input_, ReadFromMemory, &error));
        if (!gif_) ThrowGifError(error, input_, name_);
    }

    // Fills in the layout as far as the file can be read.
    void layout(PictureShape& picture);
    void deliver(RowSink& sink);

private:
    void check(int result) const {
        if (result == GIF_ERROR) ThrowGifError(gif_->Error, input_, name_);
    }
    // The type of the next record; nothing at the end of the images.
    std::optional<GifRecordType> nextRecord();
    void readExtension();
    void readImageDescriptor();
    void decodeFrame(RowSink& sink, int index);
    void decodeRows(RowSink& sink, const RowWindow& window, const std::array<PackedPixel, 256>& lookup,
                    bool hasUndrawn);
    void skipImageData();

    GifInput input_;
    std::string_view name_;
    GifHandle gif_;
    int transparentIndex_ = NO_TRANSPARENT_COLOR;  // from the control block waiting for the next image
};

// A file that stops cleanly between records has lost no more than its
// trailer, and bytes that start no record are taken for the trailer:
// everything drawn is there. Only a record cut short is an error.
std::optional<GifRecordType> GifReader::nextRecord() {
    while (!input_.atEnd()) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        const int result = DGifGetRecordType(gif_.get(), &record);
        if (result == GIF_ERROR && gif_->Error == D_GIF_ERR_WRONG_RECORD) break;
        check(result);
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record != EXTENSION_RECORD_TYPE) return record;
        readExtension();
    }
    return std::nullopt;
}

void GifReader::layout(PictureShape& picture) {
    picture = {gif_->SWidth, gif_->SHeight, 0};
    while (nextRecord()) {
        readImageDescriptor();
        const GifImageDesc& desc = gif_->Image;
        picture.width = std::max(picture.width, desc.Left + desc.Width);
        picture.height = std::max(picture.height, desc.Top + desc.Height);
        skipImageData();
        ++picture.frameCount;
    }
}

void GifReader::deliver(RowSink& sink) {
    for (int index = 0; index < kFramesDelivered && nextRecord(); ++index) {
        readImageDescriptor();
        decodeFrame(sink, index);
        transparentIndex_ = NO_TRANSPARENT_COLOR;
    }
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

// Packed colours for every possible index, the transparent one undrawn. An
// image without any colour table, and an index past the end of its table,
// get black: drawing something harmless beats refusing a picture whose
// other pixels are fine.
std::array<PackedPixel, 256> ColorLookup(const ColorMapObject* table, int transparentIndex) {
    std::array<PackedPixel, 256> lookup;
    lookup.fill(kDrawnFlag);
    if (table != nullptr) {
        const int count = std::min(table->ColorCount, 256);
        for (int i = 0; i < count; ++i) {
            const GifColorType& color = table->Colors[i];
            lookup[static_cast<std::size_t>(i)] |=
                static_cast<Rgb>(color.Red) | static_cast<Rgb>(color.Green) << 8 | static_cast<Rgb>(color.Blue) << 16;
        }
    }
    if (transparentIndex >= 0 && transparentIndex < 256)
        lookup[static_cast<std::size_t>(transparentIndex)] &= ~kDrawnFlag;
    return lookup;
}

struct InterlacePass {
    int firstRow;
    int step;
};
constexpr std::array<InterlacePass, 4> kInterlacedPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

void GifReader::decodeFrame(RowSink& sink, int index) {
    const GifImageDesc& desc = gif_->Image;
    const FrameShape frame{index, desc.Left, desc.Top, desc.Width, desc.Height};
    if (frame.width == 0 || frame.height == 0) {
        sink.beginFrame(frame);
        return skipImageData();
    }
    RequireAllowedSize(frame.width, frame.height, name_);
    const RowWindow window = ClipToFrame(sink.beginFrame(frame), frame);

    const auto lookup = ColorLookup(desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap, transparentIndex_);
    decodeRows(sink, window, lookup, transparentIndex_ != NO_TRANSPARENT_COLOR);
}

// Every row is decoded, even with an empty window: the data is one stream,
// and a damaged frame is refused whatever part of it is kept. Only the
// window's part of a row is looked up. Interlaced rows come in four passes,
// each row once: scattered, or gathered inside the window.
void GifReader::decodeRows(RowSink& sink, const RowWindow& window, const std::array<PackedPixel, 256>& lookup,
                           bool hasUndrawn) {
    const int width = gif_->Image.Width;
    const int height = gif_->Image.Height;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    std::vector<PackedPixel> packed(static_cast<std::size_t>(window.width()));
    const auto lookUp = [&] {
        for (int x = window.left; x < window.right; ++x)
            packed[static_cast<std::size_t>(x - window.left)] = lookup[line[static_cast<std::size_t>(x)]];
    };
    if (!gif_->Image.Interlace) {
        RowHandOff handOff(sink, window.width(), hasUndrawn);
        for (int y = 0; y < height; ++y) {
            check(DGifGetLine(gif_.get(), line.data(), width));
            if (y < window.top || y >= window.bottom) continue;
            lookUp();
            handOff.hand(y, packed.data());
        }
        return;
    }
    ScatteredOrGathered rows(sink, window, hasUndrawn);
    for (const InterlacePass& pass : kInterlacedPasses) {
        for (int y = pass.firstRow; y < height; y += pass.step) {
            check(DGifGetLine(gif_.get(), line.data(), width));
            if (y < window.top || y >= window.bottom) continue;
            lookUp();
            rows.target().pixels(y, window.left, 1, packed, hasUndrawn);
        }
    }
    rows.finish();
}

}  // namespace

void DecodeGif(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink) {
    PictureShape picture{0, 0, 0};
    std::optional<PictureError> laterFault;
    try {
        GifReader(file, name).layout(picture);
    } catch (const PictureError& fault) {
        laterFault = fault;
    }
    // Nothing to draw: refused rather than shown as a blank screen.
    if (picture.frameCount == 0) {
        if (laterFault) throw *laterFault;
        throw PictureError(PictureError::Kind::NoImage, "GIF file holds no image", name);
    }
    sink.begin(picture);
    GifReader(file, name).deliver(sink);
    if (laterFault) throw *laterFault;
}

}  // namespace quib

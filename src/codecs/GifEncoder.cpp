/*
 * Builds a GIF file in memory from palette-indexed frames. giflib writes through AppendBytes into
 * a byte vector, and Check and Fail turn any giflib failure into an OutputError. EncodeGif writes
 * one global colour table padded to a power of two and the screen descriptor. When there are
 * several frames it adds the loop block, and each frame gets a control block with its delay. Every
 * frame is written as a full-size image, then the file is closed to write out its end.
 */
#include "codecs/GifEncoder.h"

#include <gif_lib.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "platform/OutputError.h"

namespace quib {
namespace {

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
    // The vector is the one EncodeGif handed to EGifOpen as user data.
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;  // giflib reports a failed write
    }
    return length;
}

// giflib's error codes become our error in this one place: writing to
// memory fails for want of it, or from a fault of ours.
[[noreturn]] void Fail(int error, std::string_view name) {
    // A failed write can only come from AppendBytes running out of memory, so it maps to ENOMEM
    // like giflib's own memory error; every other code maps to EINVAL.
    throw OutputError(error == E_GIF_ERR_NOT_ENOUGH_MEM || error == E_GIF_ERR_WRITE_FAILED ? ENOMEM : EINVAL, name);
}

void Check(int status, GifFileType* gif, std::string_view name) {
    if (status == GIF_ERROR) Fail(gif->Error, name);
}

// The application block that makes viewers repeat the frames for ever.
void PutLoopForEver(GifFileType* gif, std::string_view name) {
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block 1, then a 16-bit repeat count, low byte first, of zero.
    static const GifByteType loopCount[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, name);
    Check(EGifPutExtensionBlock(gif, sizeof application, application), gif, name);
    Check(EGifPutExtensionBlock(gif, sizeof loopCount, loopCount), gif, name);
    Check(EGifPutExtensionTrailer(gif), gif, name);
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const IndexedFrames& picture, int frameDelay, std::string_view name) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    auto close = [](GifFileType* gif) {
        int ignored = 0;
        if (gif) EGifCloseFile(gif, &ignored);
    };
    std::unique_ptr<GifFileType, decltype(close)> gif(EGifOpen(&bytes, AppendBytes, &error), close);
    if (!gif) Fail(error, name);

    // The smallest power of two, at least 2, that holds the palette: 5 colours give 8, and the
    // unused entries stay black.
    int tableSize = 2;
    while (tableSize < static_cast<int>(picture.palette.size())) tableSize *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(tableSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const Rgb color = picture.palette[i];
        colors[i] = {static_cast<GifByteType>(color), static_cast<GifByteType>(color >> 8),
                     static_cast<GifByteType>(color >> 16)};
    }
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colorMap(
        GifMakeMapObject(tableSize, colors.data()), GifFreeMapObject);
    if (!colorMap) Fail(E_GIF_ERR_NOT_ENOUGH_MEM, name);

    const bool animated = picture.frames.size() > 1;
    EGifSetGifVersion(gif.get(), animated);
    Check(EGifPutScreenDesc(gif.get(), picture.width, picture.height, 8, 0, colorMap.get()), gif.get(), name);
    if (animated) PutLoopForEver(gif.get(), name);
    for (const std::vector<std::uint8_t>& frame : picture.frames) {
        if (animated) {
            // Each frame covers the whole screen, so it needs no transparent colour; it leaves its
            // pixels in place and waits for no input.
            GraphicsControlBlock control{DISPOSE_DO_NOT, false, frameDelay, NO_TRANSPARENT_COLOR};
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension), gif.get(), name);
        }
        Check(EGifPutImageDesc(gif.get(), 0, 0, picture.width, picture.height, false, nullptr), gif.get(), name);
        for (int y = 0; y < picture.height; ++y) {
            // Row y starts y * width bytes into the frame.
            auto* row = const_cast<GifPixelType*>(frame.data() + static_cast<std::size_t>(y) * picture.width);
            Check(EGifPutLine(gif.get(), row, picture.width), gif.get(), name);
        }
    }
    // Released first so the deleter does not close it a second time, and so a failure while
    // closing is reported rather than ignored.
    GifFileType* closing = gif.release();
    if (EGifCloseFile(closing, &error) == GIF_ERROR) Fail(error, name);
    return bytes;
}

}  // namespace quib

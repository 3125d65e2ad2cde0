#include "codecs/PngEncoder.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <new>

#include "platform/OutputError.h"

namespace quib {
namespace {

struct PngWriteState {
    std::vector<std::uint8_t>* bytes = nullptr;
};

// Writing to memory fails only for want of it.
void StopWriting(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        state->bytes->insert(state->bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {
}

// libpng's one seam: it may jump back here, so no object with a destructor
// lives in this function.
bool WritePng(png_structp png, png_infop info, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    // Each raster pixel is red, green, blue and an unused byte in memory.
    png_write_png(png, info, PNG_TRANSFORM_STRIP_FILLER_AFTER, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Raster& raster, std::string_view name) {
    static_assert(std::endian::native == std::endian::little, "raster pixels are read as bytes R, G, B, unused");
    std::vector<png_bytep> rows;
    // libpng takes the rows as writable pointers but only reads them.
    for (int y = 0; y < raster.height(); ++y)
        rows.push_back(reinterpret_cast<png_bytep>(const_cast<Rgb*>(raster.row(y))));

    std::vector<std::uint8_t> bytes;
    PngWriteState state{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, StopWriting, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw OutputError(ENOMEM, name);
    }
    png_set_write_fn(png, &state, AppendBytes, FlushNothing);
    const bool written = WritePng(png, info, raster.width(), raster.height(), rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) throw OutputError(ENOMEM, name);
    return bytes;
}

}  // namespace quib

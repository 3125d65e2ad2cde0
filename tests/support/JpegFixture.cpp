#include "support/JpegFixture.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace quib::test {
namespace {

std::uint8_t Red(Rgb c) {
    return c & 0xFF;
}
std::uint8_t Green(Rgb c) {
    return (c >> 8) & 0xFF;
}
std::uint8_t Blue(Rgb c) {
    return (c >> 16) & 0xFF;
}

// The ink amounts that print a colour with as much black as possible.
void ToInk(Rgb color, bool inverted, std::uint8_t* out) {
    const int r = Red(color), g = Green(color), b = Blue(color);
    const int light = std::max({r, g, b});
    const int k = 255 - light;
    const auto ink = [&](int v) { return light == 0 ? 0 : 255 - (v * 255 + light / 2) / light; };
    const int amounts[4] = {ink(r), ink(g), ink(b), k};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(inverted ? 255 - amounts[i] : amounts[i]);
}

[[noreturn]] void OnEncoderError(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::abort();
}

}  // namespace

std::vector<std::uint8_t> JpegFixture::bytes() const {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = OnEncoderError;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);

    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = grey ? 1 : ink != Ink::None ? 4 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : ink != Ink::None ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (ink != Ink::None) {
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = ink == Ink::InvertedCmyk;  // what tells a reader the ink is inverted
    }
    if (fullChroma && !grey)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;

    jpeg_start_compress(&info, TRUE);
    if (orientationTag != 0) {
        const std::vector<std::uint8_t> exif = ExifSegment(orientationTag);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    if (!colorProfile.empty())
        jpeg_write_icc_profile(&info, colorProfile.data(), static_cast<unsigned>(colorProfile.size()));

    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const Rgb* pixels = picture.row(static_cast<int>(info.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* out = &row[static_cast<std::size_t>(x) * info.input_components];
            if (grey)
                out[0] = Green(pixels[x]);
            else if (ink != Ink::None)
                ToInk(pixels[x], ink == Ink::InvertedCmyk, out);
            else
                out[0] = Red(pixels[x]), out[1] = Green(pixels[x]), out[2] = Blue(pixels[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

std::vector<std::uint8_t> JpegFixture::ExifSegment(int orientationTag, bool bigEndian) {
    const auto u16 = [&](std::vector<std::uint8_t>& out, unsigned v) {
        const auto high = static_cast<std::uint8_t>(v >> 8), low = static_cast<std::uint8_t>(v);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    const auto u32 = [&](std::vector<std::uint8_t>& out, unsigned v) {
        if (bigEndian)
            u16(out, v >> 16), u16(out, v & 0xFFFF);
        else
            u16(out, v & 0xFFFF), u16(out, v >> 16);
    };
    const std::uint8_t order = bigEndian ? 'M' : 'I';
    std::vector<std::uint8_t> segment = {'E', 'x', 'i', 'f', 0, 0, order, order};
    u16(segment, 42);
    u32(segment, 8);  // IFD0 right after the header
    u16(segment, 2);  // two entries: a resolution first, so the tag is not simply the first one
    u16(segment, 0x011A), u16(segment, 5), u32(segment, 1), u32(segment, 0);
    u16(segment, 0x0112), u16(segment, 3), u32(segment, 1), u16(segment, static_cast<unsigned>(orientationTag)),
        u16(segment, 0);
    u32(segment, 0);  // no next IFD
    return segment;
}

std::vector<std::uint8_t> JpegFixture::WithDeclaredSize(std::vector<std::uint8_t> file, int width, int height) {
    for (std::size_t i = 2; i + 9 < file.size(); ++i) {
        if (file[i] != 0xFF || file[i + 1] < 0xC0 || file[i + 1] > 0xC2) continue;
        file[i + 5] = static_cast<std::uint8_t>(height >> 8), file[i + 6] = static_cast<std::uint8_t>(height);
        file[i + 7] = static_cast<std::uint8_t>(width >> 8), file[i + 8] = static_cast<std::uint8_t>(width);
        return file;
    }
    throw std::logic_error("no frame header");
}

Rgb BlockColor(int column, int row) {
    // Saturated, far apart, and told apart also in grey.
    static constexpr Rgb kColors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
                                      0xFFFFFF, 0x000000, 0x808080, 0x0080FF, 0x8000FF, 0x00FF80};
    return kColors[(row * 4 + column) % std::size(kColors)];
}

Raster BlockPicture(int columns, int rows) {
    Raster picture(columns * 16, rows * 16);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, BlockColor(x / 16, y / 16));
    return picture;
}

Raster PhotoLikePicture(int width, int height) {
    Raster picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int r = (x * 255) / std::max(1, width - 1);
            const int g = (y * 255) / std::max(1, height - 1);
            const int b = static_cast<int>(127.5 + 127.5 * std::sin(x * 0.37 + y * 0.23));
            picture.setPixel(x, y, static_cast<Rgb>(r | g << 8 | b << 16));
        }
    return picture;
}

}  // namespace quib::test

#include "support/PngFixture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quib::test {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// One stored row: samples packed most significant bits first below 8 bits,
// big-endian at 16 bits.
std::vector<png_byte> PackRow(const std::uint16_t* samples, std::size_t count, int bitDepth) {
    std::vector<png_byte> row((count * static_cast<std::size_t>(bitDepth) + 7) / 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t sample = samples != nullptr ? samples[i] : 0;
        if (bitDepth == 16) {
            row[2 * i] = static_cast<png_byte>(sample >> 8);
            row[2 * i + 1] = static_cast<png_byte>(sample);
        } else {
            const std::size_t bit = i * static_cast<std::size_t>(bitDepth);
            const int shift = 8 - bitDepth - static_cast<int>(bit % 8);
            row[bit / 8] = static_cast<png_byte>(row[bit / 8] | sample << shift);
        }
    }
    return row;
}

}  // namespace

int PngFixture::Channels(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;
    }
}

PngFixture PngFixture::Row(int colorType, int bitDepth, std::vector<std::uint16_t> samples) {
    PngFixture png;
    png.width = static_cast<int>(samples.size()) / Channels(colorType);
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    png.samples = std::move(samples);
    return png;
}

PngFixture& PngFixture::withPalette(std::vector<Rgb> entries, std::vector<std::uint8_t> alpha) {
    palette = std::move(entries);
    paletteAlpha = std::move(alpha);
    return *this;
}

PngFixture& PngFixture::withKey(std::array<std::uint16_t, 3> color) {
    keyColor = color;
    return *this;
}

PngFixture& PngFixture::withGamma(double value) {
    gamma = value;
    return *this;
}

PngFixture& PngFixture::withColorProfile(std::vector<std::uint8_t> profile) {
    colorProfile = std::move(profile);
    return *this;
}

std::vector<std::uint8_t> PngFixture::bytes() const {
    std::vector<std::uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, AppendToVector, nullptr);
    png_set_check_for_invalid_index(png, 0);  // tests write indices past the palette on purpose
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> entries;
    for (Rgb color : palette)
        entries.push_back(
            {static_cast<png_byte>(color), static_cast<png_byte>(color >> 8), static_cast<png_byte>(color >> 16)});
    if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    if (!paletteAlpha.empty()) {
        png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
    } else if (keyColor) {
        png_color_16 key{};
        key.gray = (*keyColor)[0];
        key.red = (*keyColor)[0];
        key.green = (*keyColor)[1];
        key.blue = (*keyColor)[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (gamma) png_set_gAMA(png, info, *gamma);
    if (!colorProfile.empty())
        png_set_iCCP(png, info, "icc", PNG_COMPRESSION_TYPE_BASE, colorProfile.data(),
                     static_cast<png_uint_32>(colorProfile.size()));
    png_write_info(png, info);

    const std::size_t rowSamples = static_cast<std::size_t>(width) * static_cast<std::size_t>(Channels(colorType));
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* source =
            samples.empty() ? nullptr : samples.data() + static_cast<std::size_t>(y) * rowSamples;
        rows.push_back(PackRow(source, rowSamples, bitDepth));
    }
    for (auto& row : rows) rowPointers.push_back(row.data());
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

std::size_t PngFixture::ChunkOffset(const std::vector<std::uint8_t>& file, std::string_view type) {
    std::size_t offset = 8;
    while (offset + 8 <= file.size()) {
        if (std::memcmp(file.data() + offset + 4, type.data(), 4) == 0) return offset;
        offset += BigEndian32(file.data() + offset) + std::size_t{12};
    }
    return file.size();
}

std::vector<std::uint8_t> PngFixture::WithChunkData(const std::vector<std::uint8_t>& file, std::string_view type,
                                                    const std::vector<std::uint8_t>& data) {
    const std::size_t offset = ChunkOffset(file, type);
    const std::size_t end = offset + BigEndian32(file.data() + offset) + 12;
    std::vector<std::uint8_t> result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    PutBigEndian32(result, static_cast<std::uint32_t>(data.size()));
    result.insert(result.end(), type.begin(), type.end());
    result.insert(result.end(), data.begin(), data.end());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    PutBigEndian32(result, static_cast<std::uint32_t>(crc));
    result.insert(result.end(), file.begin() + static_cast<std::ptrdiff_t>(end), file.end());
    return result;
}

std::vector<std::uint8_t> PngFixture::ProfileChunkData(const std::vector<std::uint8_t>& profile) {
    std::vector<std::uint8_t> data = {'i', 'c', 'c', 0, 0};  // name, its end, and deflate
    uLongf size = compressBound(static_cast<uLong>(profile.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, profile.data(), static_cast<uLong>(profile.size()));
    data.insert(data.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    return data;
}

}  // namespace quib::test

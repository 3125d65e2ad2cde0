#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// Builds a PNG in memory with libpng's writer, so that a test states exactly
// the colour type, bit depth and chunks it needs.
struct PngFixture {
    int width = 1;
    int height = 1;
    int colorType = 2;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
    int bitDepth = 8;
    bool interlaced = false;
    // Row by row, pixel by pixel, channel by channel, each at the bit depth.
    // Empty: every sample is zero.
    std::vector<std::uint16_t> samples;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> paletteAlpha;                // tRNS of a palette image
    std::optional<std::array<std::uint16_t, 3>> keyColor;  // tRNS of a grey (first value) or RGB image
    std::optional<double> gamma;                           // gAMA
    std::vector<std::uint8_t> colorProfile;                // iCCP: an ICC profile libpng accepts

    // Samples per pixel of a colour type.
    static int Channels(int colorType);

    // A picture one row high whose width follows from the samples.
    static PngFixture Row(int colorType, int bitDepth, std::vector<std::uint16_t> samples);
    PngFixture& withPalette(std::vector<Rgb> entries, std::vector<std::uint8_t> alpha = {});
    PngFixture& withKey(std::array<std::uint16_t, 3> color);
    PngFixture& withGamma(double value);
    PngFixture& withColorProfile(std::vector<std::uint8_t> profile);

    std::vector<std::uint8_t> bytes() const;

    // Where the first chunk of this type starts (its length field) in a
    // PNG file; the file's size when it has none.
    static std::size_t ChunkOffset(const std::vector<std::uint8_t>& file, std::string_view type);
    // The file with the data of its first chunk of this type replaced, length
    // and CRC made to fit.
    static std::vector<std::uint8_t> WithChunkData(const std::vector<std::uint8_t>& file, std::string_view type,
                                                   const std::vector<std::uint8_t>& data);
    // The data of an iCCP chunk holding these bytes as its profile, whatever
    // they are.
    static std::vector<std::uint8_t> ProfileChunkData(const std::vector<std::uint8_t>& profile);
};

}  // namespace quib::test

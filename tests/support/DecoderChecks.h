#pragma once

// Checks shared by the decoder tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PictureError.h"
#include "platform/Raster.h"

namespace quib::test {

// The problem `decode` refuses a file with, "(no message)" for an empty one;
// empty when the file decodes. The refusal must name the file.
template <typename Decode>
std::string RefusalOf(Decode decode, const std::vector<std::uint8_t>& file, const std::string& name) {
    try {
        decode(file, name);
    } catch (const PictureError& error) {
        EXPECT_EQ(error.file(), name);
        return error.problem().empty() ? "(no message)" : error.problem();
    }
    return {};
}

// The kind of problem `decode` refuses a file with; nothing when it decodes.
template <typename Decode>
std::optional<PictureError::Kind> RefusalKindOf(Decode decode, const std::vector<std::uint8_t>& file) {
    try {
        decode(file, "picture");
    } catch (const PictureError& error) {
        return error.kind();
    }
    return std::nullopt;
}

// Every pixel, row by row.
inline std::vector<Rgb> PixelsOf(const Raster& raster) {
    std::vector<Rgb> pixels;
    for (int y = 0; y < raster.height(); ++y)
        pixels.insert(pixels.end(), raster.row(y), raster.row(y) + raster.width());
    return pixels;
}

}  // namespace quib::test

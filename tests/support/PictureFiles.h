#pragma once

// Picture files on disk for tests of loading and conversion.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// An opaque 8-bit RGB PNG of the raster.
void WritePng(const std::string& path, const Raster& picture);
// A 24-bit BMP of the raster.
void WriteBmp(const std::string& path, const Raster& picture);

}  // namespace quib::test

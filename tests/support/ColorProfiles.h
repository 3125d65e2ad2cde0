#pragma once

// ICC profiles made with Little CMS, and Little CMS's own answer to what a
// colour described by one of them is in sRGB, for tests of colour handling.

#include <cstdint>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// Adobe RGB's primaries and tone curve: a wider gamut than sRGB, so that its
// colours come out more saturated in sRGB.
std::vector<std::uint8_t> WideGamutProfile();
std::vector<std::uint8_t> SrgbProfile();
// A grey profile of a plain power tone curve (1.0: linear light).
std::vector<std::uint8_t> GreyProfile(double gamma);
// Lab as a colour space: a valid profile that describes no device colours.
std::vector<std::uint8_t> LabProfile();
// An RGB profile of a few hundred bytes whose colour table declares 255
// points a side and 15 channels: half a gigabyte it does not hold.
std::vector<std::uint8_t> ProfileDeclaringAHugeTable();

// The colours in sRGB, through Little CMS with the perceptual intent (a grey
// profile reads each colour's green).
std::vector<Rgb> ToSrgbThroughLittleCms(const std::vector<std::uint8_t>& profile, const std::vector<Rgb>& colors);

// A profile with its declared size, the header's first field, replaced.
std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> profile, std::uint32_t size);
// A profile padded with zeros to `size` bytes, declaring that size: still
// valid, only larger.
std::vector<std::uint8_t> PaddedTo(std::vector<std::uint8_t> profile, std::size_t size);

}  // namespace quib::test

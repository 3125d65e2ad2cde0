#pragma once

#include <cstdint>
#include <span>

namespace quib {

// How a camera says its picture is to be turned for display: the stored
// pixel (sx, sy) of a W x H picture that lands on displayed pixel (x, y) is
//   without swapAxes: sx = mirrorX ? W-1-x : x,  sy = mirrorY ? H-1-y : y
//   with swapAxes:    sx = mirrorX ? W-1-y : y,  sy = mirrorY ? H-1-x : x
// and with swapAxes the displayed picture is H wide and W high.
struct Orientation {
    bool swapAxes = false;
    bool mirrorX = false;
    bool mirrorY = false;

    bool upright() const { return !swapAxes && !mirrorX && !mirrorY; }
    // The EXIF orientation tag's values 1-8; any other value is upright.
    static Orientation FromExifTag(int tag);
};

// The orientation tag (0x0112) of IFD0 in an APP1 segment's payload that
// starts with "Exif\0\0"; 1 (upright) when the segment is something else,
// has no such tag, or is damaged. Every offset is checked against the payload.
int ExifOrientationTag(std::span<const std::uint8_t> app1);

}  // namespace quib

#pragma once

#include <cstdint>

#include "platform/Raster.h"
#include "zx/ScreenGeometry.h"
#include "zx/ScreenPicture.h"

namespace quib {

// The picture's main background decides which of a cell's colours is paper.
enum class Background { Black, White };

inline constexpr std::uint8_t kFlashBit = 0x80;

// The attribute of a cell from its top-left colour and the first colour in
// it that differs (or the same colour again), FLASH clear.
std::uint8_t CellAttribute(Rgb first, Rgb second, Background background);

// The attributes of the whole screen: every cell the picture covers fully is
// resolved, the others keep the background's default; a flash pair then has
// its flashing cells marked.
AttrMap BuildAttributes(const ScreenPicture& picture, Background background);

// The background proposed from the surface's bottom-right pixel.
Background DetectBackground(const Raster& surface);

}  // namespace quib

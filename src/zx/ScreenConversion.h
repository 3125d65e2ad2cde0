#pragma once

#include <optional>
#include <string_view>

#include "zx/Attributes.h"
#include "zx/Dithering.h"
#include "zx/ScreenPicture.h"
#include "zx/ScreenWriter.h"

namespace quib {

// How a picture becomes a screen: the exact conversion (each pixel its
// nearest Spectrum colour, a fixed rule per cell), or the quality
// conversion for photographs with its dithering.
struct ConversionChoice {
    bool quality = false;
    Dithering dithering = Dithering::Diffusion;  // of the quality conversion

    bool operator==(const ConversionChoice&) const = default;
};

// The names the command line and the settings use: "none", "ordered",
// "diffusion".
std::string_view NameOf(Dithering dithering);
std::optional<Dithering> DitheringNamed(std::string_view name);

// The .scr bytes of `picture` on `background`, converted as `choice` says.
ScreenBytes ConvertToScreen(const ScreenPicture& picture, Background background, const ConversionChoice& choice,
                            const ScreenProgress& progress = {});

}  // namespace quib

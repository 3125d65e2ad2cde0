#include "zx/ScreenConversion.h"

#include <array>
#include <utility>

#include "zx/QualityConversion.h"

namespace quib {
namespace {

constexpr std::array<std::pair<Dithering, std::string_view>, 3> kDitheringNames = {{
    {Dithering::None, "none"},
    {Dithering::Ordered, "ordered"},
    {Dithering::Diffusion, "diffusion"},
}};

}  // namespace

std::string_view NameOf(Dithering dithering) {
    for (const auto& [known, name] : kDitheringNames)
        if (known == dithering) return name;
    return {};
}

std::optional<Dithering> DitheringNamed(std::string_view name) {
    for (const auto& [dithering, known] : kDitheringNames)
        if (known == name) return dithering;
    return std::nullopt;
}

ScreenBytes ConvertToScreen(const ScreenPicture& picture, Background background, const ConversionChoice& choice,
                            const ScreenProgress& progress) {
    if (!choice.quality) return WriteScreen(picture.frame, BuildAttributes(picture, background), progress);
    const QualityScreen quality = ConvertQuality(picture, background, choice.dithering);
    return WriteScreen(quality.screen, quality.attributes, progress);
}

}  // namespace quib

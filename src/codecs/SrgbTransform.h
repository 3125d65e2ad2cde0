#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "codecs/PictureLimits.h"
#include "platform/Raster.h"

namespace quib {

// Converts colours described by an embedded ICC profile into sRGB, through
// Little CMS. RGB profiles go through a full transform; a grey profile's tone
// curve is applied to each channel, which gives a grey pixel exactly the sRGB
// grey the profile means. The rendering intent is perceptual: for the matrix
// profiles that cameras and phones embed (Display P3, Adobe RGB) it is the
// same as relative colorimetric, and table profiles that carry a perceptual
// mapping compress their gamut into sRGB instead of clipping it, which keeps
// the gradation of saturated colours in a photograph.
class SrgbTransform {
public:
    // Null when the profile cannot serve: damaged or unreadable, larger than
    // kMaxColorProfileBytes, neither RGB nor grey (a CMYK or Lab profile), a
    // link or abstract profile, or one Little CMS builds no transform from.
    // Little CMS reports its problems to a handler of this transform's own,
    // which drops them: a bad profile never stops a picture.
    static std::unique_ptr<SrgbTransform> FromIccProfile(std::span<const std::uint8_t> profile);

    ~SrgbTransform();
    SrgbTransform(const SrgbTransform&) = delete;
    SrgbTransform& operator=(const SrgbTransform&) = delete;

    // `out` holds as many colours as `in` and does not overlap it.
    void convert(std::span<const Rgb> in, std::span<Rgb> out) const;

private:
    struct Handles;
    explicit SrgbTransform(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> handles_;
};

}  // namespace quib

#include "intake/ProfileToSrgbSink.h"

#include <algorithm>
#include <vector>

namespace quib {
namespace {

// The photographs of one camera or phone carry the same profile: a batch
// builds its transform once per thread instead of once per picture (about
// 3 ms each).
std::shared_ptr<const SrgbTransform> TransformFor(std::span<const std::uint8_t> profile) {
    thread_local std::vector<std::uint8_t> lastProfile;
    thread_local std::shared_ptr<const SrgbTransform> lastTransform;
    if (profile.empty()) return nullptr;
    if (!std::ranges::equal(profile, lastProfile)) {
        lastTransform = SrgbTransform::FromIccProfile(profile);
        lastProfile.assign(profile.begin(), profile.end());
    }
    return lastTransform;
}

}  // namespace

void ProfileToSrgbSink::begin(const PictureShape& picture) {
    transform_ = TransformFor(picture.colorProfile);
    if (!transform_) {
        target_.begin(picture);
        return;
    }
    PictureShape converted = picture;
    converted.colorProfile = {};
    target_.begin(converted);
}

void ProfileToSrgbSink::row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) {
    if (!transform_) {
        target_.row(y, pixels, drawn);
        return;
    }
    converted_.resize(pixels.size());
    transform_->convert(pixels, converted_);
    target_.row(y, converted_, drawn);
}

ScatteredPixelSink* ProfileToSrgbSink::scatteredPixels() {
    ScatteredPixelSink* target = target_.scatteredPixels();
    if (!target || !transform_) return target;
    return this;
}

void ProfileToSrgbSink::pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) {
    colors_.resize(packed.size());
    converted_.resize(packed.size());
    packed_.resize(packed.size());
    for (std::size_t x = 0; x < packed.size(); ++x) colors_[x] = packed[x] & 0xFFFFFF;
    transform_->convert(colors_, converted_);
    for (std::size_t x = 0; x < packed.size(); ++x) packed_[x] = converted_[x] | (packed[x] & kDrawnFlag);
    target_.scatteredPixels()->pixels(y, first, step, packed_, hasUndrawn);
}

}  // namespace quib

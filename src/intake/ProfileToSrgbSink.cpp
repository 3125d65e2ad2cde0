#include "intake/ProfileToSrgbSink.h"

namespace quib {

void ProfileToSrgbSink::begin(const PictureShape& picture) {
    transform_ = SrgbTransform::FromIccProfile(picture.colorProfile);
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

}  // namespace quib

#pragma once

#include <memory>
#include <vector>

#include "platform/RowSink.h"
#include "platform/SrgbTransform.h"

namespace quib {

// Hands a picture on to `target` with its colours converted to sRGB through
// the colour profile the file embeds. A picture without a profile, or with
// one that cannot serve (see SrgbTransform), passes unchanged. The target is
// told a profile only when it was not applied.
class ProfileToSrgbSink : public RowSink {
public:
    explicit ProfileToSrgbSink(RowSink& target) : target_(target) {}

    int acceptedReduction(const PictureShape& picture) override { return target_.acceptedReduction(picture); }
    void begin(const PictureShape& picture) override;
    RowWindow beginFrame(const FrameShape& frame) override { return target_.beginFrame(frame); }
    void row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) override;

private:
    RowSink& target_;
    std::shared_ptr<const SrgbTransform> transform_;
    std::vector<Rgb> converted_;
};

}  // namespace quib

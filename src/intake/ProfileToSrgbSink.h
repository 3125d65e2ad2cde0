#pragma once

#include <memory>
#include <vector>

#include "codecs/RowSink.h"
#include "codecs/SrgbTransform.h"

namespace quib {

// Hands a picture on to `target` with its colours converted to sRGB through
// the colour profile the file embeds. A picture without a profile, or with
// one that cannot serve (see SrgbTransform), passes unchanged. The target is
// told a profile only when it was not applied.
class ProfileToSrgbSink : public RowSink, private ScatteredPixelSink {
public:
    explicit ProfileToSrgbSink(RowSink& target) : target_(target) {}

    int acceptedReduction(const PictureShape& picture) override { return target_.acceptedReduction(picture); }
    void begin(const PictureShape& picture) override;
    RowWindow beginFrame(const FrameShape& frame) override { return target_.beginFrame(frame); }
    void row(int y, std::span<const Rgb> pixels, std::span<const std::uint8_t> drawn) override;
    // Scattered pixels when the target takes them.
    ScatteredPixelSink* scatteredPixels() override;

private:
    void pixels(int y, int first, int step, std::span<const PackedPixel> packed, bool hasUndrawn) override;

    RowSink& target_;
    std::shared_ptr<const SrgbTransform> transform_;
    std::vector<Rgb> converted_;
    std::vector<Rgb> colors_;          // of scattered pixels, before conversion
    std::vector<PackedPixel> packed_;  // and after
};

}  // namespace quib

#include "codecs/SrgbTransform.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <array>
#include <cstdlib>
#include <type_traits>

namespace quib {
namespace {

void DropMessage(cmsContext, cmsUInt32Number, const char*) {
}

// Little CMS allocates a colour table at the size its header declares before
// reading it, and only then finds the data missing: a profile of a few
// hundred bytes may declare a 255-point table of 15 channels, half a
// gigabyte. No single block of a real profile's transform comes near this:
// a profile of at most kMaxColorProfileBytes holds tables of at most twice
// its size once widened to 16 bits.
constexpr cmsUInt32Number kMaxBlockBytes = 16 * 1024 * 1024;

void* AllocateBounded(cmsContext, cmsUInt32Number size) {
    return size <= kMaxBlockBytes ? std::malloc(size) : nullptr;
}
void* ReallocateBounded(cmsContext, void* block, cmsUInt32Number size) {
    return size <= kMaxBlockBytes ? std::realloc(block, size) : nullptr;
}
void Release(cmsContext, void* block) {
    std::free(block);
}

// Installed in each transform's own context.
void* BoundedMemory() {
    static cmsPluginMemHandler handler = [] {
        cmsPluginMemHandler plugin{};
        plugin.base.Magic = cmsPluginMagicNumber;
        plugin.base.ExpectedVersion = LCMS_VERSION;
        plugin.base.Type = cmsPluginMemHandlerSig;
        plugin.MallocPtr = AllocateBounded;
        plugin.FreePtr = Release;
        plugin.ReallocPtr = ReallocateBounded;
        return plugin;
    }();
    return &handler;
}

struct ContextCloser {
    void operator()(cmsContext context) const { cmsDeleteContext(context); }
};
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformCloser {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Context = std::unique_ptr<std::remove_pointer_t<cmsContext>, ContextCloser>;
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformCloser>;

bool DescribesColors(cmsHPROFILE profile) {
    switch (cmsGetDeviceClass(profile)) {
        case cmsSigInputClass:
        case cmsSigDisplayClass:
        case cmsSigOutputClass:
        case cmsSigColorSpaceClass: return true;
        default: return false;  // device links, abstract and named-colour profiles
    }
}

}  // namespace

// The context comes first, so that it goes last: everything else was made in it.
struct SrgbTransform::Handles {
    Context context;
    Transform rgb;                   // an RGB profile's transform
    std::array<Rgb, 256> grey = {};  // a grey profile: the sRGB colour of each grey level
};

SrgbTransform::SrgbTransform(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {
}
SrgbTransform::~SrgbTransform() = default;

std::unique_ptr<SrgbTransform> SrgbTransform::FromIccProfile(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > kMaxColorProfileBytes) return nullptr;
    auto handles = std::make_unique<Handles>();
    handles->context.reset(cmsCreateContext(BoundedMemory(), nullptr));
    cmsContext context = handles->context.get();
    if (context == nullptr) return nullptr;
    cmsSetLogErrorHandlerTHR(context, DropMessage);

    const Profile source(cmsOpenProfileFromMemTHR(context, bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!source || !DescribesColors(source.get())) return nullptr;
    const Profile srgb(cmsCreate_sRGBProfileTHR(context));
    if (!srgb) return nullptr;

    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    if (space == cmsSigRgbData) {
        // Four bytes a pixel, red first: an Rgb in memory. The fourth byte is
        // not a colour and is cleared after the transform.
        handles->rgb.reset(
            cmsCreateTransformTHR(context, source.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8, INTENT_PERCEPTUAL, 0));
        if (!handles->rgb) return nullptr;
    } else if (space == cmsSigGrayData) {
        const Transform toSrgb(
            cmsCreateTransformTHR(context, source.get(), TYPE_GRAY_8, srgb.get(), TYPE_RGBA_8, INTENT_PERCEPTUAL, 0));
        if (!toSrgb) return nullptr;
        std::array<std::uint8_t, 256> levels;
        for (int level = 0; level < 256; ++level)
            levels[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(level);
        cmsDoTransform(toSrgb.get(), levels.data(), handles->grey.data(), 256);
        for (Rgb& color : handles->grey) color &= 0xFFFFFF;
    } else {
        return nullptr;
    }
    return std::unique_ptr<SrgbTransform>(new SrgbTransform(std::move(handles)));
}

void SrgbTransform::convert(std::span<const Rgb> in, std::span<Rgb> out) const {
    if (handles_->rgb) {
        cmsDoTransform(handles_->rgb.get(), in.data(), out.data(), static_cast<cmsUInt32Number>(in.size()));
        for (Rgb& color : out) color &= 0xFFFFFF;
        return;
    }
    const std::array<Rgb, 256>& grey = handles_->grey;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Rgb color = in[i];
        out[i] = (grey[color & 0xFF] & 0xFF) | (grey[(color >> 8) & 0xFF] & 0xFF00) |
                 (grey[(color >> 16) & 0xFF] & 0xFF0000);
    }
}

}  // namespace quib

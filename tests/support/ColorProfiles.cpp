#include "support/ColorProfiles.h"

#include <lcms2.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "zx/ZXColors.h"

namespace quib::test {
namespace {

std::vector<std::uint8_t> Saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (profile == nullptr || !cmsSaveProfileToMem(profile, nullptr, &size)) throw std::runtime_error("no profile");
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> WideGamutProfile() {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    std::vector<std::uint8_t> bytes = Saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> SrgbProfile() {
    return Saved(cmsCreate_sRGBProfile());
}

std::vector<std::uint8_t> GreyProfile(double gamma) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    std::vector<std::uint8_t> bytes = Saved(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    return bytes;
}

std::vector<std::uint8_t> LabProfile() {
    return Saved(cmsCreateLab4Profile(nullptr));
}

std::vector<std::uint8_t> ProfileDeclaringAHugeTable() {
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);  // tables stored as lut16Type
    cmsSetDeviceClass(profile, cmsSigInputClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* table = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, table);
    cmsPipelineFree(table);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    std::vector<std::uint8_t> bytes = Saved(profile);
    // lut16Type: its signature, 4 reserved bytes, then the numbers of input
    // and output channels and of points a side.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin("mft2"), std::end("mft2") - 1);
    if (at == bytes.end()) throw std::runtime_error("no table");
    at[9] = 15;
    at[10] = 255;
    return bytes;
}

std::vector<Rgb> ToSrgbThroughLittleCms(const std::vector<std::uint8_t>& profile, const std::vector<Rgb>& colors) {
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const bool grey = cmsGetColorSpace(source) == cmsSigGrayData;
    cmsHTRANSFORM transform =
        cmsCreateTransform(source, grey ? TYPE_GRAY_8 : TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::vector<Rgb> out;
    for (Rgb color : colors) {
        const std::uint8_t in[3] = {static_cast<std::uint8_t>(color), static_cast<std::uint8_t>(color >> 8),
                                    static_cast<std::uint8_t>(color >> 16)};
        std::uint8_t converted[3] = {};
        cmsDoTransform(transform, grey ? &in[1] : in, converted, 1);
        out.push_back(MakeRGB(converted[0], converted[1], converted[2]));
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(source);
    return out;
}

std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> profile, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) profile[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    return profile;
}

std::vector<std::uint8_t> PaddedTo(std::vector<std::uint8_t> profile, std::size_t size) {
    profile.resize(size);
    return WithDeclaredSize(std::move(profile), static_cast<std::uint32_t>(size));
}

}  // namespace quib::test

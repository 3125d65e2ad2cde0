#pragma once

// How close a converted screen comes to its source photograph. Both rasters
// are the same size; the screen is the .scr decoded back to RGB.

#include "platform/Raster.h"

namespace quib::bench {

// Where neighbouring pixels are mixed by the blur that stands for seeing the
// screen from a little way off. Light: sRGB decoded to linear light, blurred
// and encoded again, as light from neighbouring pixels adds up (a black and
// white pattern looks like grey 188). Srgb: the stored values blurred as
// they are, the figures this project measured by before.
enum class BlurSpace { Light, Srgb };

// Both images blurred with a Gaussian of sigma 1 px (edges reflected) in
// `space`, then the PSNR over R, G and B (0-255, not rounded) with peak 255.
double BlurredPsnr(const Raster& source, const Raster& screen, BlurSpace space = BlurSpace::Light);

// The same blurred images in CIELAB (sRGB, D65 white): the mean CIEDE2000
// over the pixels.
double BlurredCiede2000(const Raster& source, const Raster& screen, BlurSpace space = BlurSpace::Light);

// The SSIM of the Rec. 601 luma (no blur): 7 x 7 uniform windows, data
// range 255, sample covariances, averaged over the windows that fit.
double LumaSsim(const Raster& source, const Raster& screen);

// sRGB component (0-1) to linear light and back, as IEC 61966-2-1 defines them.
double LinearOfSrgb(double value);
double SrgbOfLinear(double light);

}  // namespace quib::bench

#pragma once

// How close a converted screen comes to its source photograph. Both rasters
// are the same size; the screen is the .scr decoded back to RGB.

#include "platform/Raster.h"

namespace quib::bench {

// Both images blurred with a Gaussian of sigma 1 px (over the 8-bit sRGB
// values, edges reflected), then the PSNR over R, G and B with peak 255.
double BlurredPsnr(const Raster& source, const Raster& screen);

// The same blurred images in CIELAB (sRGB, D65 white): the mean CIEDE2000
// over the pixels.
double BlurredCiede2000(const Raster& source, const Raster& screen);

// The SSIM of the Rec. 601 luma (no blur): 7 x 7 uniform windows, data
// range 255, sample covariances, averaged over the windows that fit.
double LumaSsim(const Raster& source, const Raster& screen);

}  // namespace quib::bench

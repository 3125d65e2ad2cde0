#include "intake/AxisResampling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quib {
namespace {

constexpr double kLobes = 3;

double Lanczos(double t) {
    if (t == 0) return 1;
    if (std::abs(t) >= kLobes) return 0;
    const double pt = std::numbers::pi * t;
    return kLobes * std::sin(pt) * std::sin(pt / kLobes) / (pt * pt);
}

}  // namespace

AxisResampling::AxisResampling(std::int64_t sourceLength, std::int64_t scaledLength, std::int64_t offset,
                               int screenLength)
    : sourceLength_(sourceLength), offset_(offset),
      step_(static_cast<double>(sourceLength) / static_cast<double>(scaledLength)), widen_(std::max(1.0, step_)),
      // At its own size a side takes just the pixel under each centre.
      radius_(sourceLength == scaledLength ? 0.5 : kLobes * widen_),
      shownBegin_(static_cast<int>(std::clamp<std::int64_t>(offset, 0, screenLength))),
      shownEnd_(static_cast<int>(std::clamp<std::int64_t>(offset + scaledLength, 0, screenLength))) {
}

double AxisResampling::centre(int s) const {
    return (static_cast<double>(s - offset_) + 0.5) * step_ - 0.5;
}

bool AxisResampling::takes(int s, std::int64_t x) const {
    return x >= 0 && x < sourceLength_ && std::abs(static_cast<double>(x) - centre(s)) < radius_;
}

std::int64_t AxisResampling::tapsBegin(int s) const {
    std::int64_t x = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(centre(s) - radius_)));
    while (!takes(s, x)) ++x;
    return x;
}

std::int64_t AxisResampling::tapsEnd(int s) const {
    std::int64_t x = std::min(sourceLength_ - 1, static_cast<std::int64_t>(std::ceil(centre(s) + radius_)));
    while (!takes(s, x)) --x;
    return x + 1;
}

int AxisResampling::reachBegin(std::int64_t x) const {
    // Screen pixels whose centre lies within the radius of x, found
    // approximately, then made exact by the same test as the taps.
    const double from = (static_cast<double>(x) - radius_ + 0.5) / step_ - 0.5 + static_cast<double>(offset_);
    int s = static_cast<int>(std::clamp<double>(std::floor(from) - 1, shownBegin_, shownEnd_));
    while (s < shownEnd_ && !takes(s, x)) ++s;
    return s;
}

int AxisResampling::reachEnd(std::int64_t x) const {
    const double to = (static_cast<double>(x) + radius_ + 0.5) / step_ - 0.5 + static_cast<double>(offset_);
    int s = static_cast<int>(std::clamp<double>(std::ceil(to) + 1, shownBegin_, shownEnd_));
    while (s > shownBegin_ && !takes(s - 1, x)) --s;
    return s;
}

double AxisResampling::weight(int s, double x) const {
    return Lanczos((x - centre(s)) / widen_);
}

}  // namespace quib

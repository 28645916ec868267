/*
 * Recolours an image pixel by pixel by way of hue, saturation and intensity. shift_hsi walks the
 * locked source and a new image of the same size row by row; each pixel is converted with
 * rgb_to_hsi, shifted and limited, then converted back with hsi_to_rgb and cut to bytes. The two
 * conversions keep no state and must agree on the scales: hue as a fraction of a turn, intensity
 * on the scale of the channels.
 */
#include "corva/kite/utils/hsi.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/MemoryImage.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

// In single precision, as the colours were always computed.
constexpr double pi = 3.1415927f;
// The cast drops any extra precision the float division may have been carried out in.
constexpr double third_of_pi = static_cast<float>(3.1415927f / 3.0f);
constexpr double full_turn = 2 * pi;

// The channel that the sector's formula gives: 1/3 at saturation 0.
double leading_channel(double saturation, double angle) {
  // The angle stays within a third of a turn, so the divisor lies between 0.5 and 1 and is never
  // 0. At saturation 1 and angle 0 this is (1 + 1 / 0.5) / 3 = 1, the pure colour.
  return (1 + saturation * std::cos(angle) / std::cos(third_of_pi - angle)) / 3;
}

std::uint32_t channel_byte(double value) {
  // The limit is needed because a saturated colour can leave the byte range: pure red at intensity
  // 255 comes back as 3 * 255 * 1 = 765.
  return static_cast<std::uint32_t>(std::clamp(Kite::TruncateToInt(value), 0, 255));
}

std::uint32_t shifted_pixel(std::uint32_t argb, double hue_shift, double saturation_shift, double intensity_shift) {
  const std::uint32_t alpha = argb >> 24;
  if (alpha == 0) return argb;
  double h, s, i;
  rgb_to_hsi(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, h, s, i);
  h += hue_shift;
  // One step suffices for shifts within -1..1: 0.9 + 0.3 = 1.2 becomes 0.2. A hue of exactly 1
  // stays, and hsi_to_rgb turns it into the same red as 0.
  if (h < 0)
    h += 1;
  else if (h > 1)
    h -= 1;
  s = std::clamp(s + saturation_shift, 0.0, 1.0);
  i = std::clamp(i + intensity_shift, 0.0, 255.0);
  double r, g, b;
  hsi_to_rgb(h, s, i, r, g, b);
  return alpha << 24 | channel_byte(r) << 16 | channel_byte(g) << 8 | channel_byte(b);
}

}  // namespace

void rgb_to_hsi(double red, double green, double blue, double& hue, double& saturation, double& intensity) {
  intensity = (red + green + blue) / 3;
  hue = 0;
  // Black has neither saturation nor hue.
  saturation = intensity > 0 ? 1 - std::min({red, green, blue}) / intensity : 0;
  // Greys stop here with hue 0; their equal channels would make the spread below 0 and the cosine
  // 0 / 0.
  if (saturation == 0) return;
  const double spread = std::sqrt((red - green) * (red - green) + (red - blue) * (green - blue));
  if (!(spread > 0)) return;
  // Rounding can carry the cosine a hair past ±1.
  const double cosine = std::clamp((red - green + (red - blue)) / 2 / spread, -1.0, 1.0);
  hue = std::acos(cosine);
  // The arc cosine covers only half a turn, so more blue than green selects the other half. Pure
  // blue has cosine -0.5, a third of a turn, which becomes 1 - 1/3 = 2/3.
  if (green < blue) hue = full_turn - hue;
  hue /= full_turn;
}

void hsi_to_rgb(double hue, double saturation, double intensity, double& red, double& green, double& blue) {
  double r, g, b;
  // In each third of the turn one channel is the smallest and follows from the saturation alone,
  // one leads, and the last is what remains, since the three shares add up to 1. Multiplying by 3
  // * intensity then makes their mean the intensity again.
  if (hue < 1.0 / 3) {
    const double angle = full_turn * hue;
    b = (1 - saturation) / 3;
    r = leading_channel(saturation, angle);
    g = 1 - (r + b);
  } else if (hue < 2.0 / 3) {
    const double angle = full_turn * (hue - 1.0 / 3);
    r = (1 - saturation) / 3;
    g = leading_channel(saturation, angle);
    b = 1 - (r + g);
  } else {
    const double angle = full_turn * (hue - 2.0 / 3);
    g = (1 - saturation) / 3;
    b = leading_channel(saturation, angle);
    r = 1 - (g + b);
  }
  red = 3 * intensity * r;
  green = 3 * intensity * g;
  blue = 3 * intensity * b;
}

std::shared_ptr<Kite::MemoryImage> shift_hsi(Kite::Image* image, double hue_shift, double saturation_shift,
                                             double intensity_shift) {
  if (image == nullptr) return nullptr;
  const int width = image->GetWidth(), height = image->GetHeight();
  auto shifted = std::make_shared<Kite::MemoryImage>();
  shifted->Create(width, height);
  const Kite::Rect all(0, 0, width, height);
  Kite::Image::Lock source(image, all, 1);
  Kite::Image::Lock target(shifted.get(), all, 0);
  // Without access to both sets of pixels the caller still gets an image of the right size, with
  // no shifted colours written to it.
  if (source.mBits == nullptr || target.mBits == nullptr) return shifted;
  for (int y = 0; y < height; ++y) {
    // The pitch counts bytes and may exceed four times the width, so rows are found through byte
    // pointers before being read as 32-bit pixels.
    const auto* from = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(source.mBits) +
                                                              static_cast<std::ptrdiff_t>(y) * source.mPitch);
    auto* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(target.mBits) +
                                                static_cast<std::ptrdiff_t>(y) * target.mPitch);
    for (int x = 0; x < width; ++x) to[x] = shifted_pixel(from[x], hue_shift, saturation_shift, intensity_shift);
  }
  return shifted;
}

}  // namespace corva::kite

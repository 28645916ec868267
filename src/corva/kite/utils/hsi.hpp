#pragma once

#include <memory>

namespace Kite {
class Image;
class MemoryImage;
}  // namespace Kite

// Colours in hue, saturation and intensity: hue as a fraction of a full turn
// (0..1), saturation 0..1, intensity the mean of red, green and blue (0..255
// for channels of 0..255).
namespace corva::kite {

void rgb_to_hsi(double red, double green, double blue, double& hue, double& saturation, double& intensity);
void hsi_to_rgb(double hue, double saturation, double intensity, double& red, double& green, double& blue);

// A copy of the image with every pixel's colour shifted: the hue wrapped once
// into 0..1, saturation kept within 0..1 and intensity within 0..255.
// Transparent pixels are copied as they are; alpha is kept. Null for a null image.
std::shared_ptr<Kite::MemoryImage> shift_hsi(Kite::Image* image, double hue_shift, double saturation_shift,
                                             double intensity_shift);

}  // namespace corva::kite

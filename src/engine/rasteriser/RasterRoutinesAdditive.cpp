// The additive drawing routines: textured triangles whose alpha-weighted,
// modulated colour is added to every format of destination, each channel
// saturating. Glows and light effects are drawn this way; without them they
// would vanish wherever no 3-D device draws.
#include <array>

#include "engine/rasteriser/RasterShading.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace Kite {

namespace {

using enum RasterSampling;
using enum RasterModulation;
using RasterCoverage::Additive;

// The routines of one format in slot order: vertex colours, global colour,
// linear filtering counting up.
template <class Pixels>
constexpr std::array<RasterFunc, 8> AdditiveRoutines() {
  return {DrawTextured<Pixels, Point, Additive, None>,   DrawTextured<Pixels, Filtered, Additive, None>,
          DrawTextured<Pixels, Point, Additive, Global>, DrawTextured<Pixels, Filtered, Additive, Global>,
          DrawTextured<Pixels, Point, Additive, Vertex>, DrawTextured<Pixels, Filtered, Additive, Vertex>,
          DrawTextured<Pixels, Point, Additive, Both>,   DrawTextured<Pixels, Filtered, Additive, Both>};
}

constexpr std::array<std::array<RasterFunc, 8>, 4> kAdditiveRoutines = {
    AdditiveRoutines<Argb8888Pixels>(), AdditiveRoutines<Rgb888Pixels>(), AdditiveRoutines<Rgb565Pixels>(),
    AdditiveRoutines<Rgb555Pixels>()};

}  // namespace

void RasterAdditiveTriangle(bool vertexColors, bool globalColor, const FixedVertex* vertices, void* bits,
                            std::int32_t pitch, const RasterTexture& texture, const RasterColor& color,
                            std::int32_t format, bool linearFiltering, const RasterClip& clip) {
  const auto& routines = kAdditiveRoutines[static_cast<std::size_t>(RasterFormatBlock(format))];
  routines[4 * vertexColors + 2 * globalColor + linearFiltering](vertices, bits, pitch, texture, color, clip);
}

}  // namespace Kite

#pragma once

// Tinted rows four pixels at a time, as coloured text draws them: each gives
// exactly the bytes of the blitters' per-pixel tinted formulas, for the
// pixels it takes on; the caller finishes the rest pixel by pixel. One is made
// per blit, so the colour's terms are worked out once. Both rows do nothing
// (and answer 0) for a colour whose channels are not bytes.

#include <cstddef>
#include <cstdint>

#include "engine/Color.hpp"

namespace Kite {

struct WhiteTerms;

class TintedRows {
 public:
  explicit TintedRows(const Color& color);

  // Straight-alpha texels s, their alpha scaled by the colour's alpha and
  // their channels by the colour's, over opaque pixels d: the in-memory blit's
  // tinted source-over, grey colours rounded as it rounds them. Works in
  // groups of four from the start (the last few pixels as one more group) and
  // stops before the first group holding a pixel that is not opaque; answers
  // how many pixels it did.
  std::size_t OverOpaque(std::uint32_t* d, const std::uint32_t* s, std::size_t count) const;
  // The same over rows of count pixels, each row's pixels dPitch words after
  // the last's and its texels sPitch after; done[r] gets row r's answer.
  void OverOpaqueRows(std::uint32_t* d, std::size_t dPitch, const std::uint32_t* s, std::size_t sPitch,
                      std::size_t count, std::size_t rows, std::size_t* done) const;

  // Premultiplied display entries v (alpha on top) onto a 32-bit 8-8-8
  // surface row d, as the surface's run-length blit stores them: a
  // transparent entry leaves its pixel, an opaque one under an opaque colour
  // is scaled by the colour, any other blends; stored pixels have alpha byte
  // 0. Does the whole row in groups of four (the last few pixels as one more).
  std::size_t OntoSurface(std::uint32_t* d, const std::uint32_t* v, std::size_t count) const;
  // The same over rows of count pixels, each row's pixels dPitch words after
  // the last's and its entries vPitch after; false when it did nothing.
  bool OntoSurfaceRows(std::uint32_t* d, std::ptrdiff_t dPitch, const std::uint32_t* v, std::ptrdiff_t vPitch,
                       std::size_t count, std::size_t rows) const;

 private:
  // Eight 16-bit lanes: a pixel's blue, green, red and fourth value, twice.
  struct alignas(16) Lanes {
    std::uint16_t lane[8];
  };

  Color color_;
  bool bytes_;
  const WhiteTerms* white_;  // by texel alpha, for the white texels of glyph sheets; null for white
  // Worked out once for every row: the colour, its premultiplied factors and its alpha.
  Lanes colour_{}, factors_{}, alpha_{};
};

}  // namespace Kite

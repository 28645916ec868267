#pragma once

// The device's per-pixel arithmetic shared by its general drawing and its
// span routines: channels in 0 to 255, texture addressing, the alpha test and
// the blend. The span routines are template instances chosen once per draw
// from the bound state, so that no pixel of a span branches on render state.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/direct3d_state.hpp"
#include "platform/processor.hpp"

namespace platform {

struct D3DChannels {
  int a = 0, r = 0, g = 0, b = 0;
};

inline D3DChannels D3DUnpack(std::uint32_t argb) {
  return D3DChannels{static_cast<int>(argb >> 24), static_cast<int>(argb >> 16 & 0xFF),
                     static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
}

inline std::uint32_t D3DPack(const D3DChannels& c) {
  auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
  return clamp(c.a) << 24 | clamp(c.r) << 16 | clamp(c.g) << 8 | clamp(c.b);
}

// The product of two channels, rounded.
inline int D3DProduct(int a, int b) { return (a * b + 127) / 255; }

// A texel index of a texture coordinate by the addressing mode; border is set
// when a border-mode coordinate falls outside.
int D3DAddress(long i, int size, std::uint32_t mode, bool& border);

// Whether the alpha test lets a value through.
bool D3DPasses(std::uint32_t function, int value, int reference);

// The blend of a source over a destination by the blend factors.
D3DChannels D3DBlend(const D3DChannels& source, const D3DChannels& dest, std::uint32_t sourceBlend,
                     std::uint32_t destBlend);

// The whole number at or below a value well inside the range of long, without a library call.
inline long D3DFloor(double value) {
  const long whole = static_cast<long>(value);
  return whole - static_cast<long>(value < static_cast<double>(whole));
}

// ---------------------------------------------------------------------------
// Span routines

// Where stage 0 takes a channel group from: the texel, the diffuse colour or their product.
enum class D3DSpanSource { texture, diffuse, product };

// The blends of the engine's draw modes; `general` works any factors by D3DBlend.
enum class D3DSpanBlend { none, alpha, additive, multiply, general };

struct D3DSpanState {
  std::uint32_t source_blend = D3DBLEND_ONE;  // for the general blend
  std::uint32_t dest_blend = D3DBLEND_ZERO;
  std::array<std::uint8_t, 256> passes{};  // 1 where the alpha test lets the alpha through
  // True where `passes` lets every alpha above 0 through, as no test and the engine's test do:
  // four texels are then tested at once.
  bool passes_above_clear = false;
  std::uint32_t read_mask = 0;   // or-ed into a destination word read: a target without alpha reads opaque
  std::uint32_t write_mask = 0;  // or-ed into a word written
};

// Which pixels of a row the span routines draw: flags[i] 0 for one left to
// the general path. `all` stays true while none is, so that a row of none
// such is never scanned for them.
struct D3DKeep {
  std::uint8_t* flags = nullptr;
  bool all = true;
  void Drop(int i) {
    flags[i] = 0;
    all = false;
  }
};

// One row of `n` pixels: the texels and diffuse colours as 0xAARRGGBB; the
// span leaves alone the pixels `keep` drops.
using D3DSpanRoutine = void (*)(const D3DSpanState& state, const std::uint32_t* texels,
                                const std::uint32_t* diffuse, const D3DKeep& keep, std::uint32_t* dest, int n);

// The blends work a block of pixels at a time, as wide as the vectors asked for (which the processor
// must have): the widest it has unless a test asks for each.
D3DSpanRoutine D3DChooseSpan(D3DSpanSource color, D3DSpanSource alpha, D3DSpanBlend blend,
                             VectorWidth width = widest_vectors());

// A row of one colour (no texture), every pixel kept.
void D3DFillSpan(const D3DSpanState& state, D3DSpanBlend blend, std::uint32_t color, std::uint32_t* dest, int n);

// Texels of a row, at texel coordinates u + i·du, v + i·dv (already scaled
// by the texture's size). A pixel whose texel the fetch cannot tell apart
// from the general path's within `error` is dropped from `keep`. The row may
// be read in place from the texture; otherwise it is written to `out`.
struct D3DFetch {
  const D3DSurfaceMemory* texture = nullptr;
  double error = 0;  // how far the coordinates may lie from the general path's
  // True where a pixel whose texel is clear draws the same whatever the texel's colour (it blends to
  // the destination, or the alpha test drops it): a filtered pixel among clear texels alone is then
  // any clear texel, and no colour need be mixed.
  bool clear_colour_unseen = false;
};
using D3DFetchRoutine = const std::uint32_t* (*)(const D3DFetch& fetch, double u, double du, double v, double dv,
                                                 int n, std::uint32_t* out, D3DKeep& keep);

// Null where the span routines do not fetch: another addressing mode than clamp or wrap.
D3DFetchRoutine D3DChooseFetch(D3DFORMAT format, bool linear, std::uint32_t addressU, std::uint32_t addressV);

// Asks the memory ahead of time for the texels of a row that runs along one texel row, at the same
// coordinates as a fetch; a row across texel rows, or outside the texture, asks for nothing.
void D3DPrefetchRow(const D3DFetch& fetch, double u, double du, double v, double dv, int n);

// ---------------------------------------------------------------------------
// Clear texels
//
// A pixel that reads clear texels alone, under a blend that leaves the
// destination as it is for them, needs no texel fetched nor blended: a
// sprite's margins and the gaps between a title's letters are mostly such.
// Where a texture's texels are not clear is read once and kept with the
// texture until it is written again.

// The runs of texels that are not clear (alpha above 0) of a texture as it stood at `stamp`, those
// a few texels apart joined: of each row, and of each two and three rows from each row on, as a row of
// pixels reads along a texel row, or a filtered one across two or near a texel row's edge three.
struct D3DInkRuns {
  using Run = std::array<std::int32_t, 2>;  // [begin, end) columns
  struct Band {
    std::vector<std::uint32_t> first;  // the first run of each row in `runs`, then one past the last
    std::vector<Run> runs;
  };
  std::uint64_t stamp = 0;
  int draws = 0;  // draws that read the texture at that stamp: the runs are read at the third
  bool read = false;
  bool worth_reading = false;  // clear texels are a good share of the texture
  bool opaque = false;         // every texel's alpha is whole
  std::array<Band, 3> bands;   // of one row, two rows, three rows
  RECT inked{};                // the bounds of the texels that are not clear; empty where all are
};

// Whether a draw by the states leaves a pixel that reads clear texels alone of its stage-0 texture as it
// was (but for the alpha bits of a target without alpha, which no draw reads): the texel's alpha is the
// pixel's, by which the blend weighs it or on which the alpha test drops it.
bool D3DClearTexelsLeavePixels(const D3DDrawStates& states);

// The texture's runs, once it has been read at its stamp and found to have a good share of clear texels;
// null otherwise.
const D3DInkRuns* D3DInkOf(const D3DSurfaceMemory& texture);

// Whether the texture has been read for its runs at its stamp and found to have no texel that is not
// wholly opaque: a filtered mix of its texels is opaque too.
bool D3DTextureOpaque(const D3DSurfaceMemory& texture);

// How a draw reads its stage-0 texture along a row: linearly filtered (each pixel mixes two texel
// columns of two texel rows) or by the nearest texel, and wrapped or clamped along each axis.
struct D3DInkReading {
  bool linear = false;
  bool wrap_u = false;
  bool wrap_v = false;
};

// The stretches [begin, end) of the rows of a draw whose texels may not all be clear, in order and a
// few pixels wider than they need be; the pixels between them read clear texels alone. Rows that read
// the same runs at the same texel columns, as an upright picture's mostly do, share them.
class D3DInkRows {
 public:
  D3DInkRows(const D3DSurfaceMemory& texture, const D3DInkRuns& ink, const D3DInkReading& reading)
      : texture_(texture), ink_(ink), reading_(reading) {}

  // Those of a row of n pixels at texel coordinates u + i·du, v + i·dv; null where the row is not told
  // apart so (coordinates far off, or a row across more than a few texel rows): all of it is to be drawn.
  const std::vector<std::array<int, 2>>* Stretches(double u, double du, double v, double dv, int n);

 private:
  using Run = D3DInkRuns::Run;
  void Work(const Run* runs, long count, double p0, double pEnd, double du, int n);

  const D3DSurfaceMemory& texture_;
  const D3DInkRuns& ink_;
  D3DInkReading reading_;
  std::vector<Run> joined_;  // the runs of a row across texel rows
  std::vector<std::array<int, 2>> stretches_;
  // What the stretches were worked out from: the runs, and the row's first sample point, step and length.
  std::vector<Run> runs_;
  double p0_ = 0, du_ = 0;
  int n_ = -1;
};

}  // namespace platform

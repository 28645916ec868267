// Scenes drawn again as they were, or nearly. A game whose picture stands
// still (a menu over a paused level) draws every frame anyway, the same draws
// onto the picture the last frame left; a menu whose clouds drift, or a level
// whose customers walk, draws the same but for a few. Each draw touches a
// pixel by that pixel's bytes alone, so a pixel that the same draws touch in
// the same order as in the last scene comes out as the last scene left it,
// where that scene is known to leave its picture as it finds it: the picture
// has settled there. It is known of the whole picture when the same scene
// twice left the same picture; and of a pixel that a scene drew again, with
// the same draws over it as the last scene's, without changing its bytes.
//
// Once the picture has settled but for an unsettled region, every draw of a
// scene is held back. At the scene's end its draws are matched in order with
// the last scene's; the scene is rasterised only inside the unsettled region
// and the bounds of the draws of either scene that found no match, and not at
// all where every draw matched over a settled picture. When anything else
// touches a surface first, the held-back draws are rasterised whole (they
// start from the picture the last scene left, which is what they are drawn onto).
// What scenes rasterised in part is kept until the picture is shown, so that a
// present reads back and sends only that.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/direct3d_spans.hpp"
#include "platform/direct3d_state.hpp"

namespace platform {

namespace {

// The device whose scene holds draws back, if any: every call holds the
// stand-in's one lock, so one such scene exists at a time.
D3DDeviceState* holding = nullptr;
// Resources freed so far: a texture a draw of this scene read is there while none was freed since it began.
std::uint64_t resources_freed = 0;

// Draws of the other scene looked at ahead for a match, where the next two differ.
constexpr std::size_t kLookAhead = 8;
// Differing draws past which a scene is rasterised whole.
constexpr std::size_t kMostChangedDraws = 512;
// Scenes drawn whole, after a check found a picture that its scene changes, before the next check.
constexpr int kChecksPutOff = 64;

template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameStates(const D3DDrawStates& a, const D3DDrawStates& b) {
  return a.render == b.render && a.stage == b.stage && a.textures == b.textures && SameBytes(a.world, b.world) &&
         SameBytes(a.view, b.view) && SameBytes(a.projection, b.projection) &&
         SameBytes(a.texture_transforms, b.texture_transforms) && SameBytes(a.viewport, b.viewport);
}

// The same draw but, perhaps, for the texels of its textures.
bool SameButTexels(const D3DSceneDraw& a, const D3DSceneDraw& b) {
  return a.target == b.target && a.type == b.type && a.fvf == b.fvf && a.stride == b.stride && a.count == b.count &&
         a.bytes == b.bytes && SameStates(a.states, b.states);
}

bool SameDraw(const D3DSceneDraw& a, const D3DSceneDraw& b) {
  return a.texture_stamps == b.texture_stamps && SameButTexels(a, b);
}

// The same draw but for what the program wrote into its stage-0 texture since the last.
bool Stage0Rewritten(const D3DSceneDraw& now, const D3DSceneDraw& before) {
  return now.texture_stamps[0] != before.texture_stamps[0] && now.texture_stamps[1] == before.texture_stamps[1] &&
         now.states.textures[0] != nullptr && SameButTexels(now, before);
}

bool Empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Around(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

std::int64_t Area(const RECT& r) { return std::int64_t{r.right - r.left} * (r.bottom - r.top); }

// The pixels a draw may write: its viewport, within the target; for pre-transformed vertices at finite
// places, only the bounds of its vertices, a pixel wider on each side for the rounding of edges, lines and
// points.
RECT DrawBounds(const D3DSurfaceMemory& target, const D3DDrawStates& states, std::uint32_t fvf,
                const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t count) {
  const D3DVIEWPORT8& v = states.viewport;
  const RECT viewport{static_cast<int>(std::min<std::uint64_t>(v.X, target.width)),
                      static_cast<int>(std::min<std::uint64_t>(v.Y, target.height)),
                      static_cast<int>(std::min<std::uint64_t>(std::uint64_t{v.X} + v.Width, target.width)),
                      static_cast<int>(std::min<std::uint64_t>(std::uint64_t{v.Y} + v.Height, target.height))};
  if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW || count == 0) return viewport;
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (std::uint32_t i = 0; i < count; ++i) {
    float xy[2];
    std::memcpy(xy, vertices + static_cast<std::size_t>(i) * stride, sizeof xy);
    if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) return viewport;
    left = std::min<double>(left, xy[0]);
    right = std::max<double>(right, xy[0]);
    top = std::min<double>(top, xy[1]);
    bottom = std::max<double>(bottom, xy[1]);
  }
  auto within = [](double value, int low, int high) {
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  return RECT{within(std::floor(left) - 1, viewport.left, viewport.right),
              within(std::floor(top) - 1, viewport.top, viewport.bottom),
              within(std::ceil(right) + 2, viewport.left, viewport.right),
              within(std::ceil(bottom) + 2, viewport.top, viewport.bottom)};
}

void Rasterise(D3DSceneDraw& draw) {
  D3DRasterise(*draw.target, draw.states, draw.type, draw.fvf, draw.bytes.data(), draw.stride, draw.count);
  draw.target->stamp = D3DNewStamp();
}

// The held-back draws, rasterised in order.
void DrawHeldBack(D3DSceneRepeats& scenes) {
  holding = nullptr;
  for (std::size_t i = 0; i < scenes.skipped; ++i) Rasterise(scenes.current[i]);
  scenes.skipped = 0;
}

// The scene's draws inside the rectangle, in order.
void RasteriseInside(D3DSceneRepeats& scenes, D3DSurfaceMemory& target, const RECT& rect) {
  for (std::size_t i = 0; i < scenes.current_count; ++i) {
    const D3DSceneDraw& draw = scenes.current[i];
    if (Overlap(draw.bounds, rect))
      D3DRasterise(target, draw.states, draw.type, draw.fvf, draw.bytes.data(), draw.stride, draw.count,
                   D3DPath::fastest, &rect);
  }
}

// The rectangle taken into the region, which stays a set of rectangles that do not overlap: one that
// overlaps it is taken out and its bounds taken in.
void AddToRegion(std::vector<RECT>& region, RECT rect) {
  if (Empty(rect)) return;
  for (std::size_t i = 0; i < region.size();) {
    if (!Overlap(region[i], rect)) {
      ++i;
      continue;
    }
    rect = Around(rect, region[i]);
    region[i] = region.back();
    region.pop_back();
    i = 0;
  }
  region.push_back(rect);
}

// Where a pre-transformed triangle draw puts a texel position (s, t) of its stage-0 texture (in texels):
// x = xs s + xt t + x0, y = ys s + yt t + y0.
struct TexelPlacing {
  double xs, xt, x0, ys, yt, y0;
};

// Vertices off the placing by more than this (in pixels) leave it unknown.
constexpr double kPlacingTolerance = 1.0 / 64;
// Pixels around a texel's place that may read it: the bilinear filter's reach, the rounding of the
// vertices' places and of the pixels' texel positions.
constexpr int kTexelReach = 2;

struct TexelPoint {
  double s, t, x, y;
};

// The draw's vertices as texel positions of its stage-0 texture and their places on the target.
std::vector<TexelPoint> TexelPoints(const D3DSceneDraw& draw) {
  const D3DSurfaceMemory& texture = *draw.states.textures[0];
  const bool second = (draw.states.stage[0][D3DTSS_TEXCOORDINDEX] & 1) != 0;
  std::vector<TexelPoint> points(draw.count);
  for (std::uint32_t i = 0; i < draw.count; ++i) {
    const D3DJournalVertex v = D3DDecodeVertex(draw.bytes.data() + static_cast<std::size_t>(i) * draw.stride, draw.fvf);
    points[i] = {(second ? v.tu2 : v.tu) * static_cast<double>(texture.width),
                 (second ? v.tv2 : v.tv) * static_cast<double>(texture.height), v.x, v.y};
  }
  return points;
}

// The placing through three of the points, when their texel positions are not on one line.
std::optional<TexelPlacing> PlacingThrough(const TexelPoint& a, const TexelPoint& b, const TexelPoint& c) {
  const double bs = b.s - a.s, bt = b.t - a.t, cs = c.s - a.s, ct = c.t - a.t;
  const double det = bs * ct - bt * cs;
  if (!(std::fabs(det) > 1e-9)) return std::nullopt;
  TexelPlacing p;
  p.xs = ((b.x - a.x) * ct - (c.x - a.x) * bt) / det;
  p.xt = ((c.x - a.x) * bs - (b.x - a.x) * cs) / det;
  p.ys = ((b.y - a.y) * ct - (c.y - a.y) * bt) / det;
  p.yt = ((c.y - a.y) * bs - (b.y - a.y) * cs) / det;
  p.x0 = a.x - p.xs * a.s - p.xt * a.t;
  p.y0 = a.y - p.ys * a.s - p.yt * a.t;
  return p;
}

bool PreTransformedTriangles(const D3DSceneDraw& draw) {
  const bool triangles = draw.type == D3DPT_TRIANGLELIST || draw.type == D3DPT_TRIANGLESTRIP ||
                         draw.type == D3DPT_TRIANGLEFAN;
  return triangles && (draw.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW && draw.count >= 3;
}

// The one placing that every vertex (the points of a draw of pre-transformed triangles) keeps, and that
// turns the texture's plane onto the target's without folding it; none otherwise. Texture positions are
// interpolated across the screen without perspective, so every pixel of such a draw reads the texture
// where the placing puts the pixel back.
std::optional<TexelPlacing> PlacingOf(const std::vector<TexelPoint>& points) {
  // The point farthest from the first in the texture, then the one farthest off the line through both.
  auto far = [&](auto distance) {
    return *std::max_element(points.begin(), points.end(),
                             [&](const TexelPoint& l, const TexelPoint& r) { return distance(l) < distance(r); });
  };
  const TexelPoint& a = points.front();
  const TexelPoint b = far([&](const TexelPoint& p) { return std::hypot(p.s - a.s, p.t - a.t); });
  const TexelPoint c =
      far([&](const TexelPoint& p) { return std::fabs((b.s - a.s) * (p.t - a.t) - (b.t - a.t) * (p.s - a.s)); });
  const std::optional<TexelPlacing> placing = PlacingThrough(a, b, c);
  if (!placing || !(std::fabs(placing->xs * placing->yt - placing->xt * placing->ys) > 1e-9)) return std::nullopt;
  for (const TexelPoint& p : points) {
    const double x = placing->xs * p.s + placing->xt * p.t + placing->x0;
    const double y = placing->ys * p.s + placing->yt * p.t + placing->y0;
    if (!(std::fabs(x - p.x) <= kPlacingTolerance && std::fabs(y - p.y) <= kPlacingTolerance)) return std::nullopt;
  }
  return placing;
}

// The lowest or highest texel position of a draw's points along an axis.
double Extent(const std::vector<TexelPoint>& points, double TexelPoint::*axis, bool low) {
  double value = points.front().*axis;
  for (const TexelPoint& p : points) value = low ? std::min(value, p.*axis) : std::max(value, p.*axis);
  return value;
}

// How a draw's stage-0 texture is addressed beyond its edges, along each axis: clamped, or wrapped.
struct Addressing {
  bool wrap_u, wrap_v;
};

// The pixels of the draw that may read the texels of the rectangle (given at any of the texture's repeats
// along an axis that wraps): the texels the filter mixes with them, and with a rectangle at the edge of an
// axis that clamps, the positions beyond it that clamp onto it; placed on the target, a little wider for
// rounding, within the draw's bounds.
RECT PixelsReading(const D3DSceneDraw& draw, const TexelPlacing& placing, const std::vector<TexelPoint>& points,
                   const RECT& texels, Addressing addressing) {
  const D3DSurfaceMemory& texture = *draw.states.textures[0];
  const bool clampU = !addressing.wrap_u, clampV = !addressing.wrap_v;
  const double left =
      (clampU && texels.left == 0 ? std::min(0.0, Extent(points, &TexelPoint::s, true)) : texels.left) - 1;
  const double top =
      (clampV && texels.top == 0 ? std::min(0.0, Extent(points, &TexelPoint::t, true)) : texels.top) - 1;
  const double right = (clampU && texels.right == static_cast<int>(texture.width)
                            ? std::max(static_cast<double>(texture.width), Extent(points, &TexelPoint::s, false))
                            : texels.right) + 1;
  const double bottom = (clampV && texels.bottom == static_cast<int>(texture.height)
                             ? std::max(static_cast<double>(texture.height), Extent(points, &TexelPoint::t, false))
                             : texels.bottom) + 1;
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const double s : {left, right})
    for (const double t : {top, bottom}) {
      const double x = placing.xs * s + placing.xt * t + placing.x0, y = placing.ys * s + placing.yt * t + placing.y0;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  const RECT& b = draw.bounds;
  auto within = [](double value, int low, int high) {
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  return RECT{within(std::floor(x0) - kTexelReach, b.left, b.right),
              within(std::floor(y0) - kTexelReach, b.top, b.bottom),
              within(std::ceil(x1) + kTexelReach, b.left, b.right),
              within(std::ceil(y1) + kTexelReach, b.top, b.bottom)};
}

// Whether the rule of rewritten texels holds for the draw: its stage-0 texture is still there (no resource
// was freed since the scene began), clamped or wrapped along each axis, and placed by pre-transformed
// triangles.
bool ReadsTextureByOnePlacing(const D3DSceneRepeats& scenes, const D3DSceneDraw& draw) {
  const auto& stage = draw.states.stage[0];
  auto followed = [](std::uint32_t address) { return address == D3DTADDRESS_CLAMP || address == D3DTADDRESS_WRAP; };
  return resources_freed == scenes.freed_before && followed(stage[D3DTSS_ADDRESSU]) &&
         followed(stage[D3DTSS_ADDRESSV]) && PreTransformedTriangles(draw);
}

// A draw's bounds narrowed to the pixels that may read the texels of its stage-0 texture that are not
// clear, where its clear texels leave their pixels as they were (a sprite's or a title's margins) and
// it places its texture by one placing: along an axis that wraps, every repeat it reads of them.
RECT InkedBounds(const D3DSceneRepeats& scenes, const D3DSceneDraw& draw) {
  if (!ReadsTextureByOnePlacing(scenes, draw) || !D3DClearTexelsLeavePixels(draw.states)) return draw.bounds;
  const D3DInkRuns* ink = D3DInkOf(*draw.states.textures[0]);
  if (ink == nullptr) return draw.bounds;
  const std::vector<TexelPoint> points = TexelPoints(draw);
  const std::optional<TexelPlacing> placing = PlacingOf(points);
  if (!placing) return draw.bounds;
  if (Empty(ink->inked)) return RECT{draw.bounds.left, draw.bounds.top, draw.bounds.left, draw.bounds.top};
  const Addressing addressing{draw.states.stage[0][D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP,
                              draw.states.stage[0][D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP};
  RECT texels = ink->inked;
  auto extent = [&](double TexelPoint::*axis, int& low, int& high) {
    low = static_cast<int>(std::floor(Extent(points, axis, true))) - 1;
    high = static_cast<int>(std::ceil(Extent(points, axis, false))) + 1;
  };
  if (addressing.wrap_u) extent(&TexelPoint::s, texels.left, texels.right);
  if (addressing.wrap_v) extent(&TexelPoint::t, texels.top, texels.bottom);
  return PixelsReading(draw, *placing, points, texels, addressing);
}

// Whether the draw's points read a wrapped axis no further than one repeat of the texture either side,
// where a texel's other places are followed.
bool WithinOneRepeat(const std::vector<TexelPoint>& points, double TexelPoint::*axis, std::uint32_t size) {
  const double repeat = static_cast<double>(size);
  return Extent(points, axis, true) >= 1 - repeat && Extent(points, axis, false) <= 2 * repeat - 1;
}

RECT Shifted(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Where a draw that differs from the last one's only in the texels the program rewrote in its stage-0
// texture may draw other pixels: where it reads what the locks since the last one's wrote, at each of the
// rewritten texels' places along an axis that wraps, for a draw that places its texture by one placing;
// its bounds otherwise.
void AddWhereRewrittenTexelsFall(D3DSceneRepeats& scenes, const D3DSceneDraw& now, const D3DSceneDraw& before) {
  const D3DSurfaceMemory& texture = *now.states.textures[0];
  const std::vector<TexelPoint> points =
      ReadsTextureByOnePlacing(scenes, now) ? TexelPoints(now) : std::vector<TexelPoint>{};
  const std::optional<TexelPlacing> placing = points.empty() ? std::nullopt : PlacingOf(points);
  const Addressing addressing{now.states.stage[0][D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP,
                              now.states.stage[0][D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP};
  std::vector<RECT> written;
  if (!placing || (addressing.wrap_u && !WithinOneRepeat(points, &TexelPoint::s, texture.width)) ||
      (addressing.wrap_v && !WithinOneRepeat(points, &TexelPoint::t, texture.height)) ||
      !D3DWrittenBetween(texture, before.texture_stamps[0], now.texture_stamps[0], written)) {
    AddToRegion(scenes.changed, now.bounds);
    return;
  }
  const int repeatsU = addressing.wrap_u ? 1 : 0, repeatsV = addressing.wrap_v ? 1 : 0;
  const int width = static_cast<int>(texture.width), height = static_cast<int>(texture.height);
  for (const RECT& texels : written)
    for (int i = -repeatsU; i <= repeatsU; ++i)
      for (int j = -repeatsV; j <= repeatsV; ++j)
        AddToRegion(scenes.changed,
                    PixelsReading(now, *placing, points, Shifted(texels, i * width, j * height), addressing));
}

// Where the scene differs from the last: the bounds of the draws of either that the other has not at
// the same place in the order. Both are walked together; where the next two differ, the nearest match a
// few draws ahead in either takes up the order again, and the draws passed over differ. False when too
// many differ to tell.
bool FindChanges(D3DSceneRepeats& scenes) {
  const std::vector<D3DSceneDraw>& now = scenes.current;
  const std::vector<D3DSceneDraw>& before = scenes.last;
  const std::size_t n = scenes.current_count, m = scenes.last_count;
  std::vector<RECT>& region = scenes.changed;
  region.clear();
  std::size_t i = 0, j = 0, differing = 0;
  auto differs = [&](const D3DSceneDraw& draw) {
    AddToRegion(region, draw.bounds);
    return ++differing <= kMostChangedDraws;
  };
  while (i < n && j < m) {
    if (SameDraw(now[i], before[j])) {
      ++i;
      ++j;
      continue;
    }
    if (Stage0Rewritten(now[i], before[j])) {
      AddWhereRewrittenTexelsFall(scenes, now[i++], before[j++]);
      if (++differing > kMostChangedDraws) return false;
      continue;
    }
    std::size_t passNow = 1, passBefore = 1;  // a draw replaced by another
    for (std::size_t d = 1; d <= kLookAhead; ++d) {
      if (i + d < n && SameDraw(now[i + d], before[j])) {
        passNow = d;
        passBefore = 0;
        break;
      }
      if (j + d < m && SameDraw(now[i], before[j + d])) {
        passNow = 0;
        passBefore = d;
        break;
      }
    }
    for (; passNow > 0; --passNow)
      if (!differs(now[i++])) return false;
    for (; passBefore > 0; --passBefore)
      if (!differs(before[j++])) return false;
  }
  for (; i < n; ++i)
    if (!differs(now[i])) return false;
  for (; j < m; ++j)
    if (!differs(before[j])) return false;
  return true;
}

std::int64_t Area(const std::vector<RECT>& region) {
  std::int64_t area = 0;
  for (const RECT& rect : region) area += Area(rect);
  return area;
}

std::int64_t Area(const D3DSurfaceMemory& target) { return std::int64_t{target.width} * target.height; }

// Whether the scene differs from the last in a small part of the target (a third at most), found by FindChanges.
bool ChangesLittle(D3DSceneRepeats& scenes, const D3DSurfaceMemory& target) {
  return FindChanges(scenes) && Area(scenes.changed) * 3 <= Area(target);
}

// Calls `each(rect, y, row, kept)` for each row of each rectangle of the region: the row's first pixel
// in the target and the place of its bytes among those kept (the rectangles' rows one after another).
template <class Each>
void ForEachRow(D3DSurfaceMemory& target, const std::vector<RECT>& region, Each each) {
  const std::size_t pixelBytes = D3DBytesPerPixel(target.format);
  std::size_t kept = 0;
  for (const RECT& rect : region) {
    const std::size_t rowBytes = static_cast<std::size_t>(rect.right - rect.left) * pixelBytes;
    for (int y = rect.top; y < rect.bottom; ++y, kept += rowBytes)
      each(rect, y, target.Row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(rect.left) * pixelBytes,
           kept);
  }
}

// Calls `each(rect, from, to, y, row, kept)` for each stretch of each row of the region that the changed
// region leaves out: its columns [from, to) on row y, the row's first pixel in the target and the
// place of its bytes among those kept (the rectangles' rows one after another). Only there can the
// picture be checked: inside the changed region it is drawn anew.
template <class Each>
void ForEachUnchanged(D3DSceneRepeats& scenes, D3DSurfaceMemory& target, const std::vector<RECT>& region, Each each) {
  std::vector<std::pair<int, int>> covered;  // the changed region's columns on a row
  ForEachRow(target, region, [&](const RECT& rect, int y, std::uint8_t* row, std::size_t kept) {
    covered.clear();
    for (const RECT& r : scenes.changed)
      if (r.top <= y && y < r.bottom && r.left < rect.right && rect.left < r.right)
        covered.emplace_back(std::max(r.left, rect.left), std::min(r.right, rect.right));
    std::sort(covered.begin(), covered.end());
    int x = rect.left;
    for (const auto& [left, right] : covered) {
      if (x < left) each(rect, x, left, y, row, kept);
      x = std::max(x, right);
    }
    if (x < rect.right) each(rect, x, rect.right, y, row, kept);
  });
}

// The region's pixels outside the changed region, kept aside.
void Keep(D3DSceneRepeats& scenes, D3DSurfaceMemory& target, const std::vector<RECT>& region) {
  const std::size_t pixelBytes = D3DBytesPerPixel(target.format);
  const std::size_t bytes = static_cast<std::size_t>(Area(region)) * pixelBytes;
  if (scenes.saved.size() < bytes) scenes.saved.resize(bytes);
  ForEachUnchanged(scenes, target, region,
                   [&](const RECT& rect, int from, int to, int, const std::uint8_t* row, std::size_t kept) {
                     const std::size_t at = static_cast<std::size_t>(from - rect.left) * pixelBytes;
                     std::memcpy(scenes.saved.data() + kept + at, row + at,
                                 static_cast<std::size_t>(to - from) * pixelBytes);
                   });
}

// Where the region kept aside no longer holds the bytes kept, leaving out the changed region: the bounds
// of such pixels in each rectangle of the region, added to `moved`.
void FindMoved(D3DSceneRepeats& scenes, D3DSurfaceMemory& target, const std::vector<RECT>& region,
               std::vector<RECT>& moved) {
  const std::size_t pixelBytes = D3DBytesPerPixel(target.format);
  std::vector<RECT> found(region.size());
  for (std::size_t i = 0; i < region.size(); ++i)  // empty until a pixel is found
    found[i] = RECT{region[i].right, region[i].bottom, region[i].left, region[i].top};
  ForEachUnchanged(scenes, target, region,
                   [&](const RECT& rect, int from, int to, int y, const std::uint8_t* row, std::size_t kept) {
                     const std::size_t at = static_cast<std::size_t>(from - rect.left) * pixelBytes;
                     if (std::memcmp(row + at, scenes.saved.data() + kept + at,
                                     static_cast<std::size_t>(to - from) * pixelBytes) == 0)
                       return;
                     RECT& bounds = found[static_cast<std::size_t>(&rect - region.data())];
                     bounds = Around(bounds, RECT{from, y, to, y + 1});
                   });
  moved.insert(moved.end(), found.begin(), found.end());
}

// Rectangles of changes past which they are taken as their bounds: each is read and sent on its own.
constexpr std::size_t kMostChangeRectangles = 16;

// The region a scene rasterised in part, between the target's stamps `before` and `after`, taken into the
// changes: added where they end at `before`, else in their place.
void NoteChanges(D3DSceneRepeats& scenes, std::uint64_t before, std::uint64_t after, const std::vector<RECT>& drawn) {
  if (scenes.changes_to != before) {
    scenes.changes.clear();
    scenes.changes_from = before;
  }
  scenes.changes_to = after;
  for (const RECT& rect : drawn) AddToRegion(scenes.changes, rect);
  if (scenes.changes.size() <= kMostChangeRectangles) return;
  RECT bounds = scenes.changes.front();
  for (const RECT& rect : scenes.changes) bounds = Around(bounds, rect);
  scenes.changes.assign(1, bounds);
}

// The alpha of a draw's pixels is whole wherever it draws: stage 0 takes it from an opaque texture or a
// whole diffuse alpha, or from the product of both, and stage 1 does not change it.
bool AlphaWhole(const D3DSceneDraw& draw) {
  const auto& stage = draw.states.stage[0];
  const auto whole = [&](std::uint32_t argument) {
    if (argument == D3DTA_TEXTURE)
      return draw.states.textures[0] != nullptr && D3DTextureOpaque(*draw.states.textures[0]);
    if (argument != D3DTA_DIFFUSE && argument != D3DTA_CURRENT) return false;
    for (std::uint32_t i = 0; i < draw.count; ++i) {
      const std::uint8_t* vertex = draw.bytes.data() + static_cast<std::size_t>(i) * draw.stride;
      if (D3DDecodeVertex(vertex, draw.fvf).diffuse >> 24 != 0xFF) return false;
    }
    return true;
  };
  if (draw.states.stage[1][D3DTSS_COLOROP] != D3DTOP_DISABLE) return false;
  if (stage[D3DTSS_COLOROP] == D3DTOP_DISABLE || stage[D3DTSS_ALPHAOP] == D3DTOP_DISABLE) return whole(D3DTA_DIFFUSE);
  switch (stage[D3DTSS_ALPHAOP]) {
    case D3DTOP_SELECTARG1: return whole(stage[D3DTSS_ALPHAARG1]);
    case D3DTOP_SELECTARG2: return whole(stage[D3DTSS_ALPHAARG2]);
    case D3DTOP_MODULATE: return whole(stage[D3DTSS_ALPHAARG1]) && whole(stage[D3DTSS_ALPHAARG2]);
    default: return false;
  }
}

// Whether every pixel the draw writes it writes without reading the target: solid, of whole alpha,
// which the alpha test passes and the blend takes for all of the pixel.
bool Overwrites(const D3DSceneDraw& draw) {
  const auto& render = draw.states.render;
  const std::uint32_t source = render[D3DRS_SRCBLEND], dest = render[D3DRS_DESTBLEND];
  const bool replaces = render[D3DRS_ALPHABLENDENABLE] == 0 ||
                        (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA) ||
                        (source == D3DBLEND_ONE && dest == D3DBLEND_ZERO);
  const bool passes = render[D3DRS_ALPHATESTENABLE] == 0 ||
                      D3DPasses(render[D3DRS_ALPHAFUNC], 0xFF, static_cast<int>(render[D3DRS_ALPHAREF] & 0xFF));
  return render[D3DRS_FILLMODE] == D3DFILL_SOLID && replaces && passes && AlphaWhole(draw);
}

// The pixels an upright rectangle of pre-transformed vertices, drawn as a strip of two triangles that are
// not culled, surely writes (their centres inside its edges) and may write (on or inside them), within
// its bounds.
struct Cover {
  RECT surely, maybe;
};

// Pixels by which the rasteriser's snapping of positions may move an edge, and more.
constexpr double kSnapSlack = 1.0 / 128;
constexpr double kFarthestCorner = 1 << 20;

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

std::optional<Cover> UprightRectangle(const D3DSceneDraw& draw) {
  if (draw.type != D3DPT_TRIANGLESTRIP || draw.count != 4 || (draw.fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW)
    return std::nullopt;
  std::array<D3DJournalVertex, 4> v;
  for (std::uint32_t i = 0; i < 4; ++i) {
    v[i] = D3DDecodeVertex(draw.bytes.data() + static_cast<std::size_t>(i) * draw.stride, draw.fvf);
    if (!(std::fabs(v[i].x) < kFarthestCorner && std::fabs(v[i].y) < kFarthestCorner)) return std::nullopt;
  }
  // The first and last corners opposite, the other two at the other corners.
  const bool corners = v[0].x != v[3].x && v[0].y != v[3].y &&
                       ((v[1].x == v[3].x && v[1].y == v[0].y && v[2].x == v[0].x && v[2].y == v[3].y) ||
                        (v[1].x == v[0].x && v[1].y == v[3].y && v[2].x == v[3].x && v[2].y == v[0].y));
  if (!corners) return std::nullopt;
  // A positive area runs clockwise on the screen; both triangles of a strip share the first's winding.
  const double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
  const std::uint32_t cull = draw.states.render[D3DRS_CULLMODE];
  if ((cull == D3DCULL_CW && area > 0) || (cull == D3DCULL_CCW && area < 0)) return std::nullopt;
  const double left = std::min(v[0].x, v[3].x), right = std::max(v[0].x, v[3].x);
  const double top = std::min(v[0].y, v[3].y), bottom = std::max(v[0].y, v[3].y);
  const auto floorOf = [](double value) { return static_cast<int>(std::floor(value)); };
  const auto ceilOf = [](double value) { return static_cast<int>(std::ceil(value)); };
  const RECT surely{floorOf(left + kSnapSlack) + 1, floorOf(top + kSnapSlack) + 1, ceilOf(right - kSnapSlack),
                    ceilOf(bottom - kSnapSlack)};
  const RECT maybe{ceilOf(left - kSnapSlack), ceilOf(top - kSnapSlack), floorOf(right + kSnapSlack) + 1,
                   floorOf(bottom + kSnapSlack) + 1};
  return Cover{Intersection(surely, draw.bounds), Intersection(maybe, draw.bounds)};
}

// The rectangle's pixels outside another, as up to four rectangles added to `out`.
void AddOutside(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
  if (Empty(hole) || !Overlap(r, hole)) {
    out.push_back(r);
    return;
  }
  const RECT pieces[] = {RECT{r.left, r.top, r.right, hole.top}, RECT{r.left, hole.bottom, r.right, r.bottom},
                         RECT{r.left, std::max(r.top, hole.top), hole.left, std::min(r.bottom, hole.bottom)},
                         RECT{hole.right, std::max(r.top, hole.top), r.right, std::min(r.bottom, hole.bottom)}};
  for (const RECT& piece : pieces)
    if (!Empty(piece)) out.push_back(piece);
}

// The part of a rectangle the scene just drew whose pixels may hold what the picture held before, added
// to `unsettled`: each pixel whose first draw may touch it without surely overwriting it. A pixel a draw
// first overwrites whole comes out of the same draws the same whatever lay under it, so a scene of the
// same draws leaves it as it finds it; so does one whose draws do not touch it.
void AddMaybeUnsettled(const D3DSceneRepeats& scenes, const RECT& rect, std::vector<RECT>& unsettled) {
  std::vector<RECT> open{rect}, next, outside;  // pixels that no draw so far may have touched
  for (std::size_t i = 0; i < scenes.current_count && !open.empty(); ++i) {
    const D3DSceneDraw& draw = scenes.current[i];
    if (std::none_of(open.begin(), open.end(), [&](const RECT& r) { return Overlap(r, draw.bounds); })) continue;
    const std::optional<Cover> cover = Overwrites(draw) ? UprightRectangle(draw) : std::nullopt;
    const RECT maybe = cover ? cover->maybe : draw.bounds;
    next.clear();
    for (const RECT& r : open) {
      outside.clear();
      AddOutside(r, cover ? cover->surely : RECT{}, outside);
      for (const RECT& piece : outside) {
        AddToRegion(unsettled, Intersection(piece, maybe));
        AddOutside(piece, maybe, next);
      }
    }
    std::swap(open, next);
  }
}

// A scene whose every draw was held back, onto a picture that the last scene leaves as it finds it
// outside the unsettled region: rasterised inside the region and where it differs from the last, if that
// is a small part, and false, having drawn nothing, where it differs in more. What it draws again of the
// unsettled region, it leaves as it found it where the draws are the last scene's, and there the picture
// has settled.
bool DrawnWhereChanged(D3DSceneRepeats& scenes, D3DSurfaceMemory& target) {
  using Phase = D3DSceneRepeats::Phase;
  if (!ChangesLittle(scenes, target)) return false;
  holding = nullptr;
  scenes.skipped = 0;
  if (scenes.changed.empty() && scenes.unsettled.empty()) {
    ++scenes.repeats;  // the picture stands
    return true;
  }
  ++scenes.drawn_in_part;
  std::vector<RECT> drawn = scenes.changed;
  for (const RECT& rect : scenes.unsettled) AddToRegion(drawn, rect);
  Keep(scenes, target, scenes.unsettled);
  for (const RECT& rect : drawn) RasteriseInside(scenes, target, rect);
  const std::uint64_t before = target.stamp;
  target.stamp = D3DNewStamp();
  NoteChanges(scenes, before, target.stamp, drawn);
  std::vector<RECT> moved;
  FindMoved(scenes, target, scenes.unsettled, moved);
  scenes.unsettled.clear();
  for (const RECT& rect : scenes.changed) AddMaybeUnsettled(scenes, rect, scenes.unsettled);
  for (const RECT& rect : moved) AddToRegion(scenes.unsettled, rect);
  if (Area(scenes.unsettled) * 2 > Area(target)) {  // no picture settles here
    scenes.phase = Phase::changing;
    scenes.checks_put_off = kChecksPutOff;
  }
  return true;
}

bool SameAsLast(const D3DSceneRepeats& scenes) {
  if (scenes.current_count != scenes.last_count) return false;
  for (std::size_t i = 0; i < scenes.current_count; ++i)
    if (!SameDraw(scenes.current[i], scenes.last[i])) return false;
  return true;
}

std::uint64_t PictureHash(const D3DSurfaceMemory& picture) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  const std::uint8_t* bytes = picture.bytes.data();
  const std::size_t words = picture.bytes.size() / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i * 8, 8);
    hash = (hash ^ word) * 0x100000001B3u;
  }
  for (std::size_t i = words * 8; i < picture.bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

// What a scene rasterised whole leaves known of its picture. The same scene as the last repeats onto its
// own picture once the picture stays as it was. One that differs from the last in a small part may leave
// a picture that it leaves as it finds it but where it differs (a background under a few moving things):
// now and then the next scene is held back to see, all of the picture unsettled.
D3DSceneRepeats::Phase PhaseAfterWhole(D3DSceneRepeats& scenes, D3DSurfaceMemory& target) {
  using Phase = D3DSceneRepeats::Phase;
  if (!scenes.one_target) return Phase::changing;
  scenes.unsettled.clear();
  if (SameAsLast(scenes)) {
    const std::uint64_t hash = PictureHash(target);
    const Phase phase = scenes.phase != Phase::changing && hash == scenes.picture_hash ? Phase::steady : Phase::repeated;
    scenes.picture_hash = hash;
    return phase;
  }
  if (scenes.checks_put_off > 0) {
    --scenes.checks_put_off;
    return Phase::changing;
  }
  if (!ChangesLittle(scenes, target)) return Phase::changing;
  scenes.unsettled.push_back(RECT{0, 0, static_cast<int>(target.width), static_cast<int>(target.height)});
  return Phase::steady;
}

bool HoldsBack(const D3DSceneRepeats& scenes) { return scenes.phase == D3DSceneRepeats::Phase::steady; }

bool Reads(const D3DDrawStates& states, const D3DSurfaceMemory& target) {
  return std::find(states.textures.begin(), states.textures.end(), &target) != states.textures.end();
}

}  // namespace

std::uint64_t D3DNewStamp() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

void D3DSceneBegins(D3DDeviceState& device, D3DSurfaceMemory& target) {
  D3DSceneRepeats& scenes = device.scenes;
  scenes.current_count = 0;
  scenes.skipped = 0;
  scenes.one_target = true;
  scenes.freed_before = resources_freed;
  // Anything drawn into the picture between the scenes ends a run of repeats.
  if (&target != scenes.end_target || target.stamp != scenes.end_stamp) scenes.phase = D3DSceneRepeats::Phase::changing;
}

bool D3DSceneHoldsBack(D3DDeviceState& device, D3DSurfaceMemory& target, const D3DDrawStates& states,
                       D3DPRIMITIVETYPE type, std::uint32_t fvf, const std::uint8_t* vertices, std::uint32_t stride,
                       std::uint32_t count) {
  D3DSceneRepeats& scenes = device.scenes;
  if (scenes.current.size() == scenes.current_count) scenes.current.emplace_back();
  D3DSceneDraw& draw = scenes.current[scenes.current_count++];
  draw.target = &target;
  draw.states = states;
  for (std::size_t stage = 0; stage < draw.texture_stamps.size(); ++stage)
    draw.texture_stamps[stage] = states.textures[stage] != nullptr ? states.textures[stage]->stamp : 0;
  draw.type = type;
  draw.fvf = fvf;
  draw.stride = stride;
  draw.count = count;
  draw.bytes.assign(vertices, vertices + static_cast<std::size_t>(count) * stride);
  draw.bounds = DrawBounds(target, states, fvf, vertices, stride, count);
  draw.bounds = InkedBounds(scenes, draw);
  if (&target != scenes.current.front().target || Reads(states, target)) scenes.one_target = false;
  if (HoldsBack(scenes) && scenes.one_target && scenes.skipped == scenes.current_count - 1) {
    ++scenes.skipped;
    holding = &device;
    return true;
  }
  if (scenes.skipped > 0) DrawHeldBack(scenes);
  draw.target->stamp = D3DNewStamp();
  return false;
}

void D3DSceneEnds(D3DDeviceState& device, D3DSurfaceMemory& target) {
  D3DSceneRepeats& scenes = device.scenes;
  // A scene that ends on another target than the one it drew into is none that could repeat.
  if (scenes.current_count == 0 || scenes.current.front().target != &target) scenes.one_target = false;
  const bool allHeldBack = scenes.skipped > 0 && scenes.skipped == scenes.current_count && scenes.one_target;
  if (!allHeldBack || !DrawnWhereChanged(scenes, target)) {
    if (scenes.skipped > 0) DrawHeldBack(scenes);
    scenes.phase = PhaseAfterWhole(scenes, target);
  }
  std::swap(scenes.last, scenes.current);
  scenes.last_count = scenes.current_count;
  scenes.current_count = 0;
  scenes.end_target = &target;
  scenes.end_stamp = target.stamp;
}

const std::vector<RECT>* D3DSceneChangesSince(const D3DSceneRepeats& scenes, std::uint64_t since, std::uint64_t now) {
  return scenes.changes_from == since && scenes.changes_to == now ? &scenes.changes : nullptr;
}

void D3DSceneChangesShown(D3DSceneRepeats& scenes, std::uint64_t now) {
  scenes.changes.clear();
  scenes.changes_from = scenes.changes_to = now;
}

void D3DResourceFreed() { ++resources_freed; }

void D3DSurfacesTouched() {
  if (holding != nullptr) DrawHeldBack(holding->scenes);
}

void D3DSurfaceTouched(const D3DSurfaceMemory& surface) {
  if (holding == nullptr) return;
  D3DSceneRepeats& scenes = holding->scenes;
  for (std::size_t i = 0; i < scenes.skipped; ++i) {
    const D3DSceneDraw& draw = scenes.current[i];
    if (draw.target == &surface || Reads(draw.states, surface)) {
      DrawHeldBack(scenes);
      return;
    }
  }
}

void D3DSceneForget(const D3DDeviceState& device) {
  if (holding == &device) holding = nullptr;
}

}  // namespace platform

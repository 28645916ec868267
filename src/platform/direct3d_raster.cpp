#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/direct3d_spans.hpp"

namespace platform {

namespace {

// A channel of `bits` bits widened to 8 by repeating its high bits below.
std::uint32_t Widen(std::uint32_t value, int bits) {
  std::uint32_t wide = value << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) wide |= wide >> bits;
  return wide & 0xFF;
}

}  // namespace

std::uint32_t D3DBytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    default: return 0;
  }
}

std::uint32_t D3DReadPixel(const std::uint8_t* at, D3DFORMAT format) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, D3DBytesPerPixel(format));
  switch (format) {
    case D3DFMT_A8R8G8B8: return word;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: return 0xFF000000u | (word & 0xFFFFFF);
    case D3DFMT_R5G6B5:
      return 0xFF000000u | Widen(word >> 11 & 0x1F, 5) << 16 | Widen(word >> 5 & 0x3F, 6) << 8 | Widen(word & 0x1F, 5);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const std::uint32_t alpha = format == D3DFMT_X1R5G5B5 || (word & 0x8000) != 0 ? 0xFF000000u : 0;
      return alpha | Widen(word >> 10 & 0x1F, 5) << 16 | Widen(word >> 5 & 0x1F, 5) << 8 | Widen(word & 0x1F, 5);
    }
    case D3DFMT_A4R4G4B4:
      return Widen(word >> 12 & 0xF, 4) << 24 | Widen(word >> 8 & 0xF, 4) << 16 | Widen(word >> 4 & 0xF, 4) << 8 |
             Widen(word & 0xF, 4);
    default: return 0;
  }
}

void D3DWritePixel(std::uint8_t* at, D3DFORMAT format, std::uint32_t argb) {
  std::uint32_t word = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8: word = argb; break;
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8: word = 0xFF000000u | argb; break;
    case D3DFMT_R5G6B5: word = (argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x001F); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      word = (argb >> 16 & 0x8000) | (argb >> 9 & 0x7C00) | (argb >> 6 & 0x03E0) | (argb >> 3 & 0x001F);
      if (format == D3DFMT_X1R5G5B5) word |= 0x8000;
      break;
    case D3DFMT_A4R4G4B4:
      word = (argb >> 16 & 0xF000) | (argb >> 12 & 0x0F00) | (argb >> 8 & 0x00F0) | (argb >> 4 & 0x000F);
      break;
    default: return;
  }
  std::memcpy(at, &word, D3DBytesPerPixel(format));
}

// ---------------------------------------------------------------------------
// Drawing
//
// Pixel (x, y) is sampled at the point (x, y): pixel centres lie on whole
// coordinates, which is why a 2-D caller shifts its quads by half a pixel.
// Positions are snapped to 1/256 pixel and covered by exact integer edge
// tests with the top-left rule; colours and texture coordinates are
// interpolated linearly across the screen. Channels are worked in 0 to 255.

namespace {

constexpr int kSubpixelBits = 8;
constexpr double kFarthest = 1 << 22;  // pixels from the origin
constexpr double kSubpixel = 1 << kSubpixelBits;

using Channels = D3DChannels;

// A vertex on the screen, with what is interpolated across a primitive.
struct ScreenVertex {
  double x = 0, y = 0;                        // pixels
  std::int64_t fx = 0, fy = 0;                // snapped, in 1/256 pixel
  std::array<double, 4> diffuse{};            // a, r, g, b
  std::array<double, 3> specular{};           // r, g, b
  std::array<std::array<double, 2>, 2> uv{};  // of stages 0 and 1
  bool visible = true;                        // false behind the eye
};

// A triangle's corners in the order given.
using Corners = std::array<const ScreenVertex*, 3>;

// Whether two corners are one to the span routines: their place, colour and stage 0's coordinates.
bool SameCorner(const ScreenVertex& a, const ScreenVertex& b) {
  return a.visible == b.visible && a.fx == b.fx && a.fy == b.fy && a.diffuse == b.diffuse && a.uv[0] == b.uv[0];
}

// The index of the one corner of a triangle that is not another's; −1 unless exactly one is not.
int Lone(const Corners& corners, const Corners& others) {
  int lone = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::any_of(others.begin(), others.end(), [&](const ScreenVertex* v) { return SameCorner(*corners[k], *v); }))
      continue;
    if (lone >= 0) return -1;
    lone = k;
  }
  return lone;
}

// Twice the snapped area of a triangle, positive where its corners run clockwise on the screen.
std::int64_t Area(const Corners& c) {
  return (c[1]->fx - c[0]->fx) * (c[2]->fy - c[0]->fy) - (c[1]->fy - c[0]->fy) * (c[2]->fx - c[0]->fx);
}

// Interpolation weights of the three corners at a pixel.
struct Weights {
  double w0 = 0, w1 = 0, w2 = 0;
};

double Mix(double a, double b, double c, const Weights& w) { return a * w.w0 + b * w.w1 + c * w.w2; }

std::array<double, 4> Transform(const std::array<double, 4>& p, const D3DMATRIX& m) {
  std::array<double, 4> out{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) out[column] += p[row] * m.m[row][column];
  return out;
}

// What a primitive hands to the texture stages at one pixel.
struct Fragment {
  Channels diffuse;
  Channels specular;
  std::array<std::array<double, 2>, 2> uv{};
};

// The nearest whole number of a value that is not below −0.5 (colours and their mixes).
int Round(double value) { return static_cast<int>(value + 0.5); }

// Texture coordinates that are not finite, or absurdly far, read texel 0.
long Floor(double value) {
  if (!(std::fabs(value) < 1e15)) return 0;
  const long whole = static_cast<long>(value);
  return value < static_cast<double>(whole) ? whole - 1 : whole;
}

class Pipeline {
 public:
  Pipeline(D3DSurfaceMemory& target, const D3DDrawStates& states, D3DPath path, const RECT* clip)
      : target_(target), states_(states) {
    const D3DVIEWPORT8& v = states.viewport;
    left_ = static_cast<int>(v.X);
    top_ = static_cast<int>(v.Y);
    right_ = static_cast<int>(std::min<std::uint64_t>(std::uint64_t{v.X} + v.Width, target.width));
    bottom_ = static_cast<int>(std::min<std::uint64_t>(std::uint64_t{v.Y} + v.Height, target.height));
    if (clip != nullptr) {
      left_ = std::max(left_, clip->left);
      top_ = std::max(top_, clip->top);
      right_ = std::min(right_, clip->right);
      bottom_ = std::min(bottom_, clip->bottom);
    }
    while (stages_ < 2 && states.stage[stages_][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++stages_;
    flat_ = states.render[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    specular_ = states.render[D3DRS_SPECULARENABLE] != 0;
    for (int stage = 0; stage < stages_; ++stage)
      for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2})
        specular_ = specular_ || (states.stage[stage][arg] & D3DTA_SELECTMASK) == D3DTA_SPECULAR;
    factor_ = D3DUnpack(states.render[D3DRS_TEXTUREFACTOR]);
    if (path == D3DPath::fastest) ChooseSpans();
  }

  ScreenVertex ToScreen(const D3DJournalVertex& in, bool transformed) const {
    ScreenVertex out;
    const Channels d = D3DUnpack(in.diffuse), s = D3DUnpack(in.specular);
    out.diffuse = {static_cast<double>(d.a), static_cast<double>(d.r), static_cast<double>(d.g),
                   static_cast<double>(d.b)};
    out.specular = {static_cast<double>(s.r), static_cast<double>(s.g), static_cast<double>(s.b)};
    const std::array<std::array<double, 2>, 2> sets{{{in.tu, in.tv}, {in.tu2, in.tv2}}};
    for (int stage = 0; stage < 2; ++stage) {
      out.uv[stage] = sets[states_.stage[stage][D3DTSS_TEXCOORDINDEX] & 1];
      if (!transformed) out.uv[stage] = TransformTexture(stage, out.uv[stage]);
    }
    if (transformed) {
      out.x = in.x;
      out.y = in.y;
    } else {
      // World, view and projection, then the viewport.
      std::array<double, 4> p{in.x, in.y, in.z, 1.0};
      p = Transform(Transform(Transform(p, states_.world), states_.view), states_.projection);
      out.visible = p[3] > 0;
      const D3DVIEWPORT8& v = states_.viewport;
      if (out.visible) {
        out.x = v.X + (1.0 + p[0] / p[3]) * v.Width / 2.0;
        out.y = v.Y + (1.0 - p[1] / p[3]) * v.Height / 2.0;
      }
    }
    // Far beyond any target the position is dropped with its primitive, so that the edge tests stay exact.
    out.visible = out.visible && std::fabs(out.x) <= kFarthest && std::fabs(out.y) <= kFarthest;
    if (out.visible) {
      out.fx = std::llround(out.x * kSubpixel);
      out.fy = std::llround(out.y * kSubpixel);
    }
    return out;
  }

  void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    if (!a.visible || !b.visible || !c.visible) return;
    const std::int64_t area = Area({&a, &b, &c});
    if (area == 0 || Culled(area)) return;
    switch (states_.render[D3DRS_FILLMODE]) {
      case D3DFILL_POINT:
        for (const ScreenVertex* v : {&a, &b, &c}) Point(*v);
        return;
      case D3DFILL_WIREFRAME:
        Line(a, b);
        Line(b, c);
        Line(c, a);
        return;
      default: break;
    }
    // Corners in clockwise screen order, so that inside is where every edge test is positive.
    const ScreenVertex& v1 = area > 0 ? b : c;
    const ScreenVertex& v2 = area > 0 ? c : b;
    Fill(a, v1, v2, area > 0 ? area : -area);
  }

  // Pixels where the segment leaves their diamond, and its end pixel when
  // D3DRS_LASTPIXEL asks for it (as the original's default does).
  void Line(const ScreenVertex& a, const ScreenVertex& b) {
    if (!a.visible || !b.visible) return;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const double from = xMajor ? a.x : a.y, to = xMajor ? b.x : b.y;
    if (from == to) return;
    const double step = to > from ? 1.0 : -1.0;
    // Along the major axis, from the pixel after the start's to the last one the segment leaves.
    long first = static_cast<long>(std::floor(step * from - 0.5)) + 1;
    long last = static_cast<long>(std::floor(step * to - 0.5));
    if (states_.render[D3DRS_LASTPIXEL] != 0) last = std::max(last, static_cast<long>(std::floor(step * to + 0.5)));
    // Only the pixels of the viewport are walked.
    const long low = xMajor ? left_ : top_, high = (xMajor ? right_ : bottom_) - 1;
    first = std::max(first, step > 0 ? low : -high);
    last = std::min(last, step > 0 ? high : -low);
    selected_ = Filters(1.0);
    // A line of one colour without a texture: its pixels are the fill span's, drawn a run along a row at a
    // time (a line meets each pixel once, so the order does not matter).
    const bool plain = span_ != nullptr && plain_ && (flat_ || a.diffuse == b.diffuse);
    const std::uint32_t colour = CornerColour(a);
    int runX = 0, runY = 0, run = 0;
    auto flush = [&] {
      if (run > 0) D3DFillSpan(span_state_, blend_, colour, Word(runX, runY), run);
      run = 0;
    };
    for (long i = first; i <= last; ++i) {
      const double major = step * static_cast<double>(i);
      const double t = std::clamp((major - from) / (to - from), 0.0, 1.0);
      const double minor = xMajor ? a.y + t * dy : a.x + t * dx;
      const int across = static_cast<int>(major);
      const int down = static_cast<int>(std::floor(minor + 0.5));
      const int x = xMajor ? across : down, y = xMajor ? down : across;
      if (!Inside(x, y)) continue;
      if (!plain) {
        Shade(x, y, Interpolate(a, b, a, Weights{1.0 - t, t, 0.0}, a));
      } else if (run > 0 && y == runY && (x == runX + run || x == runX - 1)) {
        runX = std::min(runX, x);
        ++run;
      } else {
        flush();
        runX = x;
        runY = y;
        run = 1;
      }
    }
    flush();
  }

  // Two triangles drawn in turn, as their corners are given; false, drawing nothing, unless they make a
  // parallelogram that is drawn whole (a strip's, a list's or a fan's quad mostly does).
  bool Pair(const Corners& first, const Corners& second) {
    const int lone = Lone(first, second), otherLone = Lone(second, first);
    if (lone < 0 || otherLone < 0) return false;
    const ScreenVertex &a = *first[lone], &b = *first[(lone + 1) % 3], &c = *first[(lone + 2) % 3];
    return OnePlane(a, b, c, *second[otherLone]) && FillQuad(first, second);
  }

  void Point(const ScreenVertex& a) {
    if (!a.visible) return;
    selected_ = Filters(1.0);
    const int x = static_cast<int>(std::floor(a.x + 0.5)), y = static_cast<int>(std::floor(a.y + 0.5));
    if (Inside(x, y)) Shade(x, y, Interpolate(a, a, a, Weights{1, 0, 0}, a));
  }

 private:
  bool Inside(int x, int y) const { return x >= left_ && x < right_ && y >= top_ && y < bottom_; }

  // The word of a pixel of a target of four bytes a pixel (those the span routines draw).
  std::uint32_t* Word(std::int64_t x, std::int64_t y) const {
    return reinterpret_cast<std::uint32_t*>(target_.Row(static_cast<std::uint32_t>(y))) + x;
  }

  bool Culled(std::int64_t area) const {
    // A positive area runs clockwise on the screen.
    switch (states_.render[D3DRS_CULLMODE]) {
      case D3DCULL_CW: return area > 0;
      case D3DCULL_CCW: return area < 0;
      default: return false;
    }
  }

  std::array<double, 2> TransformTexture(int stage, const std::array<double, 2>& uv) const {
    const std::uint32_t flags = states_.stage[stage][D3DTSS_TEXTURETRANSFORMFLAGS];
    if ((flags & 0xFF) == D3DTTFF_DISABLE) return uv;
    // Two coordinates enter as (u, v, 1, 0): the translation sits in the third row.
    const std::array<double, 4> out = Transform({uv[0], uv[1], 1.0, 0.0}, states_.texture_transforms[stage]);
    if ((flags & D3DTTFF_PROJECTED) != 0) {
      const double q = out[((flags & 0xFF) - 1) & 3];
      if (q != 0) return {out[0] / q, out[1] / q};
    }
    return {out[0], out[1]};
  }

  // The colours and texture coordinates at the weights; the provoking corner's colours when shading flat.
  Fragment Interpolate(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Weights& w,
                       const ScreenVertex& provoking) const {
    Fragment f;
    if (flat_) {
      f.diffuse = Channels{Round(provoking.diffuse[0]), Round(provoking.diffuse[1]), Round(provoking.diffuse[2]),
                           Round(provoking.diffuse[3])};
      f.specular =
          Channels{255, Round(provoking.specular[0]), Round(provoking.specular[1]), Round(provoking.specular[2])};
    } else {
      f.diffuse = Channels{Round(Mix(v0.diffuse[0], v1.diffuse[0], v2.diffuse[0], w)),
                           Round(Mix(v0.diffuse[1], v1.diffuse[1], v2.diffuse[1], w)),
                           Round(Mix(v0.diffuse[2], v1.diffuse[2], v2.diffuse[2], w)),
                           Round(Mix(v0.diffuse[3], v1.diffuse[3], v2.diffuse[3], w))};
      if (specular_)
        f.specular = Channels{255, Round(Mix(v0.specular[0], v1.specular[0], v2.specular[0], w)),
                              Round(Mix(v0.specular[1], v1.specular[1], v2.specular[1], w)),
                              Round(Mix(v0.specular[2], v1.specular[2], v2.specular[2], w))};
    }
    for (int stage = 0; stage < stages_; ++stage)
      if (states_.textures[stage] != nullptr)
        f.uv[stage] = {Mix(v0.uv[stage][0], v1.uv[stage][0], v2.uv[stage][0], w),
                       Mix(v0.uv[stage][1], v1.uv[stage][1], v2.uv[stage][1], w)};
    return f;
  }

  // Covers the pixels of a clockwise triangle by the top-left rule.
  void Fill(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, std::int64_t area) {
    const auto [x0, x1, y0, y1] = Pixels({&v0, &v1, &v2});
    if (x0 > x1 || y0 > y1) return;
    const Edge e0(v1, v2), e1(v2, v0), e2(v0, v1);
    const double scale = 1.0 / static_cast<double>(area);
    selected_ = Filters(TexelScale(v0, v1, v2, scale));
    const Triangle3 t{v0, v1, v2, e0, e1, e2, scale};
    if (span_ != nullptr && FillSpans(Cover{{&e0, &e1, &e2}, 3, t, nullptr, nullptr}, x0, x1, y0, y1)) return;
    for (std::int64_t y = y0; y <= y1; ++y) {
      const std::int64_t py = y << kSubpixelBits;
      std::int64_t a0 = e0.At(x0 << kSubpixelBits, py), a1 = e1.At(x0 << kSubpixelBits, py),
                   a2 = e2.At(x0 << kSubpixelBits, py);
      for (std::int64_t x = x0; x <= x1; ++x, a0 += e0.step, a1 += e1.step, a2 += e2.step) {
        if (!e0.Covers(a0) || !e1.Covers(a1) || !e2.Covers(a2)) continue;
        const Weights w{static_cast<double>(a0) * scale, static_cast<double>(a1) * scale,
                        static_cast<double>(a2) * scale};
        Shade(static_cast<int>(x), static_cast<int>(y), Interpolate(v0, v1, v2, w, v0));
      }
    }
  }

  // The pixels of the viewport inside the bounds of the corners: first and last column, first and last row.
  std::array<std::int64_t, 4> Pixels(std::initializer_list<const ScreenVertex*> corners) const {
    std::int64_t minX = corners.begin()[0]->fx, maxX = minX, minY = corners.begin()[0]->fy, maxY = minY;
    for (const ScreenVertex* v : corners) {
      minX = std::min(minX, v->fx);
      maxX = std::max(maxX, v->fx);
      minY = std::min(minY, v->fy);
      maxY = std::max(maxY, v->fy);
    }
    const int subpixel = 1 << kSubpixelBits;
    return {std::max<std::int64_t>(left_, (minX + subpixel - 1) >> kSubpixelBits),
            std::min<std::int64_t>(right_ - 1, maxX >> kSubpixelBits),
            std::max<std::int64_t>(top_, (minY + subpixel - 1) >> kSubpixelBits),
            std::min<std::int64_t>(bottom_ - 1, maxY >> kSubpixelBits)};
  }

  // Whether a strip's two triangles (a, b, c) and (c, b, d) make a parallelogram of one colour whose
  // texture coordinates lie in its plane, filled solid through the span routines.
  bool OnePlane(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ScreenVertex& d) const {
    const std::uint32_t fill = states_.render[D3DRS_FILLMODE];
    if (span_ == nullptr || fill == D3DFILL_POINT || fill == D3DFILL_WIREFRAME) return false;
    if (!a.visible || !b.visible || !c.visible || !d.visible) return false;
    if (b.fx + c.fx != a.fx + d.fx || b.fy + c.fy != a.fy + d.fy) return false;
    if (a.diffuse != b.diffuse || a.diffuse != c.diffuse || a.diffuse != d.diffuse) return false;
    for (int axis = 0; axis < 2 && textured_; ++axis)
      if (b.uv[0][axis] + c.uv[0][axis] - a.uv[0][axis] != d.uv[0][axis]) return false;
    return true;
  }

  // The parallelogram's rows, each set up once for both triangles; false, drawing nothing, when the
  // triangles are to be drawn one by one.
  bool FillQuad(const Corners& first, const Corners& second) {
    // Both triangles have the same area; drawn alone, each is culled by its own winding.
    const std::int64_t area = Area(first), otherArea = Area(second);
    if (area == 0 || otherArea == 0) return area == otherArea;  // nothing to draw, or no parallelogram
    if (Culled(area) != Culled(otherArea)) return false;
    if (Culled(area)) return true;
    const auto [x0, x1, y0, y1] = Pixels({first[0], first[1], first[2], second[0], second[1], second[2]});
    if (x0 > x1 || y0 > y1) return true;
    const double scale = 1.0 / static_cast<double>(area > 0 ? area : -area);
    const Clockwise one(first, area), other(second, otherArea);
    const std::array<std::uint32_t, 2> filters = Filters(TexelScale(*one.v[0], *one.v[1], *one.v[2], scale));
    if (filters != Filters(TexelScale(*other.v[0], *other.v[1], *other.v[2], scale))) return false;
    selected_ = filters;
    const Triangle3 t = one.AsDrawn(scale), u = other.AsDrawn(scale);
    // The edge opposite each lone corner is the shared one; the other four bound the quad.
    const int k = one.Opposite(second), m = other.Opposite(first);
    const Cover cover{{&one.e[(k + 1) % 3], &one.e[(k + 2) % 3], &other.e[(m + 1) % 3], &other.e[(m + 2) % 3]},
                      4, t, &u, &one.e[k]};
    return FillSpans(cover, x0, x1, y0, y1);
  }

  struct Edge {
    Edge(const ScreenVertex& from, const ScreenVertex& to)
        : x(from.fx),
          y(from.fy),
          dx(to.fx - from.fx),
          dy(to.fy - from.fy),
          step(-dy << kSubpixelBits),
          topLeft(dy < 0 || (dy == 0 && dx > 0)) {}
    std::int64_t At(std::int64_t px, std::int64_t py) const { return dx * (py - y) - dy * (px - x); }
    bool Covers(std::int64_t value) const { return value > 0 || (value == 0 && topLeft); }
    std::int64_t x, y, dx, dy;
    std::int64_t step;  // the change of At from one pixel to the next on a row
    bool topLeft;
  };

  // ---------------------------------------------------------------------------
  // Span routines: the bound state's routines are chosen once per draw; each
  // triangle is set up once and drawn row by row. Where an interpolated value
  // lies too near a rounding step to be sure of the general path's result,
  // that pixel is drawn by the general path.

  // Where stage 0 takes a channel group from, when it is one the span routines know.
  static std::optional<D3DSpanSource> SourceOf(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
    auto texture = [](std::uint32_t arg) { return arg == D3DTA_TEXTURE; };
    auto diffuse = [](std::uint32_t arg) { return arg == D3DTA_DIFFUSE || arg == D3DTA_CURRENT; };
    auto known = [&](std::uint32_t arg) -> std::optional<D3DSpanSource> {
      if (texture(arg)) return D3DSpanSource::texture;
      if (diffuse(arg)) return D3DSpanSource::diffuse;
      return std::nullopt;
    };
    switch (op) {
      case D3DTOP_SELECTARG1: return known(arg1);
      case D3DTOP_SELECTARG2: return known(arg2);
      case D3DTOP_MODULATE:
        if ((texture(arg1) && diffuse(arg2)) || (diffuse(arg1) && texture(arg2))) return D3DSpanSource::product;
        return std::nullopt;
      default: return std::nullopt;
    }
  }

  // Which alphas the alpha test lets through, into the span state; the last test's are kept, as draws
  // mostly share one.
  static void AlphaTest(bool enabled, std::uint32_t function, std::uint32_t reference, D3DSpanState& state) {
    thread_local std::array<std::uint32_t, 3> key{2, 0, 0};  // no test is ever keyed 2
    thread_local std::array<std::uint8_t, 256> passes{};
    thread_local bool aboveClear = false;
    const std::array<std::uint32_t, 3> wanted{enabled ? 1u : 0u, enabled ? function : 0, enabled ? reference : 0};
    if (wanted != key) {
      key = wanted;
      for (int a = 0; a < 256; ++a)
        passes[a] = !enabled || D3DPasses(function, a, static_cast<int>(reference)) ? 1 : 0;
      aboveClear = std::all_of(passes.begin() + 1, passes.end(), [](std::uint8_t pass) { return pass != 0; });
    }
    state.passes = passes;
    state.passes_above_clear = aboveClear;
  }

  static D3DSpanBlend BlendOf(const std::array<std::uint32_t, kD3DRenderStateCount>& rs) {
    if (rs[D3DRS_ALPHABLENDENABLE] == 0) return D3DSpanBlend::none;
    const std::uint32_t source = rs[D3DRS_SRCBLEND], dest = rs[D3DRS_DESTBLEND];
    if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA) return D3DSpanBlend::alpha;
    if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE) return D3DSpanBlend::additive;
    if (source == D3DBLEND_ZERO && dest == D3DBLEND_SRCCOLOR) return D3DSpanBlend::multiply;
    if (source == D3DBLEND_ONE && dest == D3DBLEND_ZERO) return D3DSpanBlend::none;
    return D3DSpanBlend::general;
  }

  void ChooseSpans() {
    const std::array<std::uint32_t, kD3DRenderStateCount>& rs = states_.render;
    const bool alphaTarget = target_.format == D3DFMT_A8R8G8B8;
    if ((!alphaTarget && target_.format != D3DFMT_X8R8G8B8) || specular_ || stages_ > 1) return;
    std::optional<D3DSpanSource> color = D3DSpanSource::diffuse, alpha = D3DSpanSource::diffuse;
    if (stages_ == 1) {
      const std::array<std::uint32_t, kD3DStageStateCount>& ss = states_.stage[0];
      color = SourceOf(ss[D3DTSS_COLOROP], ss[D3DTSS_COLORARG1], ss[D3DTSS_COLORARG2]);
      if (ss[D3DTSS_ALPHAOP] != D3DTOP_DISABLE)
        alpha = SourceOf(ss[D3DTSS_ALPHAOP], ss[D3DTSS_ALPHAARG1], ss[D3DTSS_ALPHAARG2]);
    }
    if (!color || !alpha) return;
    const D3DSurfaceMemory* texture = states_.textures[0];
    textured_ = texture != nullptr && (*color != D3DSpanSource::diffuse || *alpha != D3DSpanSource::diffuse);
    if (textured_) {
      const std::array<std::uint32_t, kD3DStageStateCount>& ss = states_.stage[0];
      point_ = D3DChooseFetch(texture->format, false, ss[D3DTSS_ADDRESSU], ss[D3DTSS_ADDRESSV]);
      linear_ = D3DChooseFetch(texture->format, true, ss[D3DTSS_ADDRESSU], ss[D3DTSS_ADDRESSV]);
      if (point_ == nullptr) return;
    }
    // Without a texture stage 0 reads white, whose product with the diffuse colour is that colour.
    plain_ = !textured_ && *color != D3DSpanSource::texture && *alpha != D3DSpanSource::texture;
    blend_ = BlendOf(rs);
    span_state_.source_blend = rs[D3DRS_SRCBLEND];
    span_state_.dest_blend = rs[D3DRS_DESTBLEND];
    AlphaTest(rs[D3DRS_ALPHATESTENABLE] != 0, rs[D3DRS_ALPHAFUNC], rs[D3DRS_ALPHAREF] & 0xFF, span_state_);
    // A clear texel gives a clear pixel, which the test drops or the blend leaves as the destination.
    clear_colour_unseen_ = textured_ && *alpha != D3DSpanSource::diffuse &&
                           (span_state_.passes[0] == 0 || blend_ == D3DSpanBlend::alpha ||
                            blend_ == D3DSpanBlend::additive);
    span_state_.read_mask = span_state_.write_mask = alphaTarget ? 0 : 0xFF000000u;
    // A constant colour is laid out for a routine that reads it: not for a plain fill, which takes the colour
    // alone, nor for texels taken as they stand.
    auto readsColour = [this](D3DSpanSource color, D3DSpanSource alpha) {
      return !plain_ && (color != D3DSpanSource::texture || alpha != D3DSpanSource::texture);
    };
    span_ = D3DChooseSpan(*color, *alpha, blend_);
    span_reads_colour_ = readsColour(*color, *alpha);
    // The product of a texel with white is the texel.
    auto whitened = [](D3DSpanSource source) {
      return source == D3DSpanSource::product ? D3DSpanSource::texture : source;
    };
    white_span_ = D3DChooseSpan(whitened(*color), whitened(*alpha), blend_);
    white_reads_colour_ = readsColour(whitened(*color), whitened(*alpha));
  }

  // A clockwise triangle with its edges and the scale of its edge values to weights.
  struct Triangle3 {
    const ScreenVertex &v0, &v1, &v2;
    const Edge &e0, &e1, &e2;
    double scale;
    Weights At(std::int64_t x, std::int64_t y) const {
      const std::int64_t px = x << kSubpixelBits, py = y << kSubpixelBits;
      return Weights{static_cast<double>(e0.At(px, py)) * scale, static_cast<double>(e1.At(px, py)) * scale,
                     static_cast<double>(e2.At(px, py)) * scale};
    }
  };

  // A triangle's corners as Fill takes them, the first as given and the other two in clockwise screen
  // order, with the edge opposite each corner.
  struct Clockwise {
    Clockwise(const Corners& corners, std::int64_t area)
        : v{corners[0], corners[area > 0 ? 1 : 2], corners[area > 0 ? 2 : 1]},
          e{Edge(*v[1], *v[2]), Edge(*v[2], *v[0]), Edge(*v[0], *v[1])} {}
    Triangle3 AsDrawn(double scale) const { return Triangle3{*v[0], *v[1], *v[2], e[0], e[1], e[2], scale}; }
    // The index of the corner that is not one of another triangle's.
    int Opposite(const Corners& others) const { return Lone(v, others); }
    Corners v;
    std::array<Edge, 3> e;
  };

  // The pixels the spans of a primitive cover: those inside every bounding edge. For a quad of two
  // triangles sharing an edge, a pixel belongs to the second where the shared edge of the first leaves it out.
  struct Cover {
    std::array<const Edge*, 4> edges;
    int count;
    const Triangle3& first;
    const Triangle3* second;
    const Edge* shared;  // the first triangle's
    const Triangle3& Owner(std::int64_t x, std::int64_t y) const {
      if (second == nullptr || shared->Covers(shared->At(x << kSubpixelBits, y << kSubpixelBits))) return first;
      return *second;
    }
  };

  // value = quotient · divisor + remainder with 0 ≤ remainder < divisor, for a divisor above 0.
  static void FloorDivide(std::int64_t value, std::int64_t divisor, std::int64_t& quotient, std::int64_t& remainder) {
    quotient = value / divisor;
    remainder = value - quotient * divisor;
    if (remainder < 0) {
      --quotient;
      remainder += divisor;
    }
  }

  // What an edge's value at pixel x of row y lacks of covering it: least − value, least 0 on the top-left, else 1.
  static std::int64_t Lack(const Edge& edge, std::int64_t x, std::int64_t y) {
    return (edge.topLeft ? 0 : 1) - edge.At(x << kSubpixelBits, y << kSubpixelBits);
  }

  // The pixels a sloping edge covers on successive rows, stepped in exact integers: on a row whose value
  // at x0 lacks `need`, pixel x0 + k is covered where k·step ≥ need. An edge covered from its crossing on
  // (step > 0) covers from x0 + ⌈need / step⌉, one covered up to it (step < 0) up to x0 + ⌊need / step⌋.
  // A row down takes dx·256 from need, so the quotient changes by whole amounts: a row costs a few
  // additions and no division.
  class EdgeWalk {
   public:
    EdgeWalk() = default;
    EdgeWalk(const Edge& edge, std::int64_t x0, std::int64_t y0) : divisor_(edge.step > 0 ? edge.step : -edge.step) {
      const std::int64_t sign = edge.step > 0 ? 1 : -1;
      FloorDivide(sign * Lack(edge, x0, y0), divisor_, quotient_, remainder_);
      FloorDivide(-sign * (edge.dx << kSubpixelBits), divisor_, stepQuotient_, stepRemainder_);
    }

    // The first pixel covered, of an edge covered from its crossing on; the last, of one covered up to it.
    std::int64_t First(std::int64_t x0) const { return x0 + quotient_ + (remainder_ != 0 ? 1 : 0); }
    std::int64_t Last(std::int64_t x0) const { return x0 + quotient_; }

    void Down() {
      // Without a branch: the rows that carry follow no pattern a predictor learns.
      remainder_ += stepRemainder_;
      const std::int64_t carry = remainder_ >= divisor_ ? 1 : 0;
      remainder_ -= carry * divisor_;
      quotient_ += stepQuotient_ + carry;
    }

   private:
    std::int64_t divisor_ = 1;  // |step|
    std::int64_t quotient_ = 0, remainder_ = 0, stepQuotient_ = 0, stepRemainder_ = 0;
  };

  // Narrows rows [y0, y1] to those a level edge (step 0) covers: its value changes only from row to row,
  // by fall = dx·256, so it covers the rows k on from y0 where need − k·fall ≤ 0.
  static void LevelRows(const Edge& edge, std::int64_t x0, std::int64_t& y0, std::int64_t& y1) {
    const std::int64_t first = y0, need = Lack(edge, x0, first), fall = edge.dx << kSubpixelBits;
    std::int64_t quotient = 0, remainder = 0;
    if (fall > 0) {  // from k = ⌈need / fall⌉ on
      FloorDivide(need, fall, quotient, remainder);
      y0 = std::max(y0, first + quotient + (remainder != 0 ? 1 : 0));
    } else if (fall < 0) {  // up to k = ⌊−need / −fall⌋
      FloorDivide(-need, -fall, quotient, remainder);
      y1 = std::min(y1, first + quotient);
    } else if (need > 0) {
      y1 = y0 - 1;
    }
  }

  // The colour of a corner read as the general path rounds it.
  static std::uint32_t CornerColour(const ScreenVertex& v) {
    return D3DPack(Channels{Round(v.diffuse[0]), Round(v.diffuse[1]), Round(v.diffuse[2]), Round(v.diffuse[3])});
  }

  // The diffuse colours of a row from its two ends, `perStep` being 1 / (n − 1); a pixel where a channel lies
  // too near a rounding step is dropped from `keep`.
  static void ShadeRow(const Triangle3& t, const Weights& first, const Weights& last, int n, double perStep,
                       std::uint32_t* out, D3DKeep& keep) {
    std::array<double, 4> start{}, step{};
    for (int c = 0; c < 4; ++c) {
      start[c] = Mix(t.v0.diffuse[c], t.v1.diffuse[c], t.v2.diffuse[c], first) + 0.5;
      const double end = Mix(t.v0.diffuse[c], t.v1.diffuse[c], t.v2.diffuse[c], last) + 0.5;
      step[c] = (end - start[c]) * perStep;
    }
    constexpr double kSlack = 1e-9;  // far above the rounding of either path for values up to 255
    for (int i = 0; i < n; ++i) {
      std::uint32_t word = 0;
      for (int c = 0; c < 4; ++c) {
        const double value = start[c] + step[c] * i;
        const double fraction = value - static_cast<double>(D3DFloor(value));
        if (fraction < kSlack || fraction > 1.0 - kSlack) keep.Drop(i);
        word |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(value), 0, 255)) << (24 - 8 * c);
      }
      out[i] = word;
    }
  }

  // Stage 0's texture coordinate of an axis at the weights, in texels.
  double TexelAt(const Triangle3& t, int axis, const Weights& w, std::uint32_t size) const {
    return Mix(t.v0.uv[0][axis], t.v1.uv[0][axis], t.v2.uv[0][axis], w) * size;
  }

  // Stage 0's texel coordinates over a primitive, which are one plane: at pixel (x0, y0), as the general
  // path works them there, and their steps a pixel across and down. Pixel (x, y) is stepped to from
  // (x0, y0) in a few operations, whose roundings `error` bounds for pixels up to (x1, y1).
  struct TexelPlane {
    double u = 0, v = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, error = 0;
    double U(std::int64_t x, std::int64_t y) const {
      return u + dudx * static_cast<double>(x) + dudy * static_cast<double>(y);
    }
    double V(std::int64_t x, std::int64_t y) const {
      return v + dvdx * static_cast<double>(x) + dvdy * static_cast<double>(y);
    }
  };

  TexelPlane PlaneOf(const Triangle3& t, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                     const D3DSurfaceMemory& texture) const {
    const double s = t.scale;
    const Weights at = t.At(x0, y0);
    const Weights across{static_cast<double>(t.e0.step) * s, static_cast<double>(t.e1.step) * s,
                         static_cast<double>(t.e2.step) * s};
    const Weights down{static_cast<double>(t.e0.dx << kSubpixelBits) * s,
                       static_cast<double>(t.e1.dx << kSubpixelBits) * s,
                       static_cast<double>(t.e2.dx << kSubpixelBits) * s};
    TexelPlane p;
    p.u = TexelAt(t, 0, at, texture.width);
    p.v = TexelAt(t, 1, at, texture.height);
    p.dudx = TexelAt(t, 0, across, texture.width);
    p.dudy = TexelAt(t, 0, down, texture.width);
    p.dvdx = TexelAt(t, 1, across, texture.height);
    p.dvdy = TexelAt(t, 1, down, texture.height);
    // Each value is a sum of a corner's coordinate times a weight, a step across and a step down, the
    // steps taken up to (x1, y1): a few roundings of the largest of those terms bound its error.
    const double w = static_cast<double>(x1 - x0), h = static_cast<double>(y1 - y0);
    const std::array<const ScreenVertex*, 3> corners{&t.v0, &t.v1, &t.v2};
    const std::array<double, 3> weights{at.w0, at.w1, at.w2}, xs{across.w0, across.w1, across.w2},
        ys{down.w0, down.w1, down.w2};
    double terms = 0;
    for (int k = 0; k < 3; ++k)
      terms += (std::fabs(corners[k]->uv[0][0]) * texture.width + std::fabs(corners[k]->uv[0][1]) * texture.height) *
               (std::fabs(weights[k]) + std::fabs(xs[k]) * w + std::fabs(ys[k]) * h);
    p.error = 2e-15 * terms;
    return p;
  }

  // Pixels of clear texels left out of a row: the blend leaves them as they were, with the masks of a target
  // without alpha or'ed in.
  static void MarkClear(std::uint32_t* dest, int n, std::uint32_t marks) {
    if (marks != 0)
      for (int i = 0; i < n; ++i) dest[i] |= marks;
  }

  // Draws the rows of a triangle, or of a quad of one colour, through the span routines; false, drawing
  // nothing, when it needs the general path.
  bool FillSpans(const Cover& cover, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
    const Triangle3& t = cover.first;
    const D3DSurfaceMemory* texture = textured_ ? states_.textures[0] : nullptr;
    D3DFetch fetch;
    D3DFetchRoutine fetchRow = nullptr;
    TexelPlane plane;
    if (texture != nullptr) {
      double largest = 0;
      for (const Triangle3* owner : {&t, cover.second})
        if (owner != nullptr)
          for (const ScreenVertex* v : {&owner->v0, &owner->v1, &owner->v2})
            largest = std::max({largest, std::fabs(v->uv[0][0]) * texture->width,
                                std::fabs(v->uv[0][1]) * texture->height});
      if (!(largest < 1e9)) return false;  // far or not finite: the general path's own reading
      plane = PlaneOf(t, x0, y0, x1, y1, *texture);
      fetch.texture = texture;
      fetch.error = 1e-12 * (largest + 1) + plane.error;
      fetch.clear_colour_unseen = clear_colour_unseen_;
      fetchRow = selected_[0] == D3DTEXF_LINEAR ? linear_ : point_;
    }
    // Where a clear texel leaves its pixel as it was, the pixels that read clear texels alone are left out.
    const D3DInkRuns* ink = clear_colour_unseen_ ? D3DInkOf(*texture) : nullptr;
    std::optional<D3DInkRows> inkRows;
    if (ink != nullptr)
      inkRows.emplace(*texture, *ink,
                      D3DInkReading{selected_[0] == D3DTEXF_LINEAR,
                                    states_.stage[0][D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP,
                                    states_.stage[0][D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP});
    // What the blend leaves of such a pixel where the alpha test lets it through: the masks of a target without alpha.
    const std::uint32_t clearMarks = span_state_.passes[0] != 0 ? span_state_.read_mask | span_state_.write_mask : 0;
    const bool constant = flat_ || (t.v0.diffuse == t.v1.diffuse && t.v0.diffuse == t.v2.diffuse);
    const std::uint32_t colour = CornerColour(t.v0);
    const std::size_t widest = static_cast<std::size_t>(x1 - x0 + 1);
    thread_local std::vector<std::uint32_t> texels, diffuse;
    // Every pixel is kept between rows: a row clears the pixels it leaves to the general path and sets them
    // again once drawn, so that a row of none such costs no pass over the buffer.
    thread_local std::vector<std::uint8_t> keep;
    texels.resize(std::max(texels.size(), widest));
    keep.resize(std::max(keep.size(), widest), 1);
    diffuse.resize(std::max(diffuse.size(), widest));
    const bool white = constant && colour == 0xFFFFFFFFu;
    const D3DSpanRoutine span = white ? white_span_ : span_;
    if (constant && (white ? white_reads_colour_ : span_reads_colour_))
      std::fill(diffuse.begin(), diffuse.begin() + static_cast<std::ptrdiff_t>(widest), colour);
    // Level edges bound the rows; the others each row's pixels, from the left or up to the right.
    for (int e = 0; e < cover.count; ++e)
      if (cover.edges[e]->step == 0) LevelRows(*cover.edges[e], x0, y0, y1);
    std::array<EdgeWalk, 4> lefts, rights;
    int leftCount = 0, rightCount = 0;
    for (int e = 0; e < cover.count; ++e) {
      const Edge& edge = *cover.edges[e];
      if (edge.step > 0) lefts[leftCount++] = EdgeWalk(edge, x0, y0);
      if (edge.step < 0) rights[rightCount++] = EdgeWalk(edge, x0, y0);
    }
    auto down = [&] {
      for (int e = 0; e < leftCount; ++e) lefts[e].Down();
      for (int e = 0; e < rightCount; ++e) rights[e].Down();
    };
    bool fetched = false;
    constexpr std::int32_t kPage = 4096;
    const bool farRows = texture != nullptr && texture->pitch >= kPage;
    double lastU = 0, lastV = 0;  // the texel coordinates of the last row fetched, at its first pixel
    for (std::int64_t y = y0; y <= y1; ++y, down()) {
      std::int64_t low = x0, high = x1;
      for (int e = 0; e < leftCount; ++e) low = std::max(low, lefts[e].First(x0));
      for (int e = 0; e < rightCount; ++e) high = std::min(high, rights[e].Last(x0));
      if (low > high) continue;
      const int n = static_cast<int>(high - low + 1);
      std::uint32_t* dest = Word(low, y);
      if (plain_ && constant) {
        D3DFillSpan(span_state_, blend_, colour, dest, n);
        continue;
      }
      D3DKeep kept{keep.data()};
      if (!constant) {  // a triangle's row, its colours from its ends
        const Weights first = t.At(low, y), last = t.At(high, y);
        // The steps along the row differ from the quotients by far less than the shading's slack.
        ShadeRow(t, first, last, n, n > 1 ? 1.0 / (n - 1) : 0.0, diffuse.data(), kept);
      }
      // A quad's triangles lie in one plane, the texel coordinates' plane.
      const double du = n > 1 ? plane.dudx : 1.0, dv = n > 1 ? plane.dvdx : 0.0;
      // Pixels [from, to) of the row fetched and drawn.
      auto draw = [&](int from, int to) {
        const std::uint32_t* row = nullptr;
        D3DKeep part{keep.data() + from, kept.all};
        if (fetchRow != nullptr)
          row = fetchRow(fetch, plane.U(low + from - x0, y - y0), du, plane.V(low + from - x0, y - y0), dv, to - from,
                         texels.data(), part);
        span(span_state_, row, diffuse.data() + from, part, dest + from, to - from);
        kept.all = kept.all && part.all;
      };
      if (fetchRow != nullptr) {
        const double u = plane.U(low - x0, y - y0), v = plane.V(low - x0, y - y0);
        // The next row's texels are asked for while this one is drawn, its first taken as far on again, where
        // each row starts in another page of the texture and the processor's own prefetching starts over.
        if (fetched && farRows) D3DPrefetchRow(fetch, 2 * u - lastU, du, 2 * v - lastV, dv, n);
        fetched = true;
        lastU = u;
        lastV = v;
      }
      const std::vector<std::array<int, 2>>* stretches =
          inkRows ? inkRows->Stretches(lastU, du, lastV, dv, n) : nullptr;
      if (stretches != nullptr) {
        int drawn = 0;
        for (const auto& [from, to] : *stretches) {
          MarkClear(dest + drawn, from - drawn, clearMarks);
          draw(from, to);
          drawn = to;
        }
        MarkClear(dest + drawn, n - drawn, clearMarks);
      } else {
        draw(0, n);
      }
      if (kept.all) continue;
      for (int i = 0; i < n; ++i) {
        if (keep[i] != 0) continue;
        keep[i] = 1;
        const Triangle3& owner = cover.Owner(low + i, y);
        Shade(static_cast<int>(low + i), static_cast<int>(y),
              Interpolate(owner.v0, owner.v1, owner.v2, owner.At(low + i, y), owner.v0));
      }
    }
    return true;
  }

  // Texels per pixel of stage 0 across the triangle: above 1 the texture is minified.
  double TexelScale(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, double scale) const {
    const D3DSurfaceMemory* texture = states_.textures[0];
    if (texture == nullptr) return 1.0;
    // Gradients of u and v over x and y from the plane through the three corners.
    auto gradient = [&](int axis) {
      const double a0 = v0.uv[0][axis], a1 = v1.uv[0][axis], a2 = v2.uv[0][axis];
      const double s = scale * kSubpixel * kSubpixel;
      const double ddx = ((a1 - a0) * (v2.y - v0.y) - (a2 - a0) * (v1.y - v0.y)) * s;
      const double ddy = ((a2 - a0) * (v1.x - v0.x) - (a1 - a0) * (v2.x - v0.x)) * s;
      return std::array<double, 2>{ddx, ddy};
    };
    const std::array<double, 2> du = gradient(0), dv = gradient(1);
    return std::max({std::fabs(du[0]) * texture->width, std::fabs(du[1]) * texture->width,
                     std::fabs(dv[0]) * texture->height, std::fabs(dv[1]) * texture->height});
  }

  // The filter of each stage for a primitive: minification only where stage 0 shrinks its texture.
  std::array<std::uint32_t, 2> Filters(double texelScale) const {
    return {states_.stage[0][texelScale > 1.0 ? D3DTSS_MINFILTER : D3DTSS_MAGFILTER],
            states_.stage[1][D3DTSS_MAGFILTER]};
  }

  Channels Texel(int stage, long x, long y) const {
    const D3DSurfaceMemory& texture = *states_.textures[stage];
    bool border = false;
    const int tx = D3DAddress(x, static_cast<int>(texture.width), states_.stage[stage][D3DTSS_ADDRESSU], border);
    const int ty = D3DAddress(y, static_cast<int>(texture.height), states_.stage[stage][D3DTSS_ADDRESSV], border);
    if (border) return D3DUnpack(states_.stage[stage][D3DTSS_BORDERCOLOR]);
    return D3DUnpack(texture.Texel(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty)));
  }

  // A missing texture reads as opaque white.
  Channels Sample(int stage, const std::array<double, 2>& uv) const {
    if (states_.textures[stage] == nullptr) return Channels{255, 255, 255, 255};
    const D3DSurfaceMemory& texture = *states_.textures[stage];
    const double u = uv[0] * texture.width, v = uv[1] * texture.height;
    if (selected_[stage] != D3DTEXF_LINEAR) return Texel(stage, Floor(u), Floor(v));
    const double su = u - 0.5, sv = v - 0.5;
    const long x = Floor(su), y = Floor(sv);
    const double fu = su - static_cast<double>(x), fv = sv - static_cast<double>(y);
    const Channels c00 = Texel(stage, x, y), c10 = Texel(stage, x + 1, y);
    const Channels c01 = Texel(stage, x, y + 1), c11 = Texel(stage, x + 1, y + 1);
    auto mix = [&](int Channels::*channel) {
      const double top = c00.*channel + (c10.*channel - c00.*channel) * fu;
      const double bottom = c01.*channel + (c11.*channel - c01.*channel) * fu;
      return Round(top + (bottom - top) * fv);
    };
    return Channels{mix(&Channels::a), mix(&Channels::r), mix(&Channels::g), mix(&Channels::b)};
  }

  static Channels Argument(std::uint32_t argument, const Fragment& f, const Channels& current, const Channels& texture,
                           const Channels& factor) {
    Channels value;
    switch (argument & D3DTA_SELECTMASK) {
      case D3DTA_DIFFUSE: value = f.diffuse; break;
      case D3DTA_TEXTURE: value = texture; break;
      case D3DTA_TFACTOR: value = factor; break;
      case D3DTA_SPECULAR: value = f.specular; break;
      default: value = current; break;  // D3DTA_CURRENT
    }
    if ((argument & D3DTA_ALPHAREPLICATE) != 0) value = Channels{value.a, value.a, value.a, value.a};
    if ((argument & D3DTA_COMPLEMENT) != 0)
      value = Channels{255 - value.a, 255 - value.r, 255 - value.g, 255 - value.b};
    return value;
  }

  static int Operate(std::uint32_t op, int a, int b) {
    switch (op) {
      case D3DTOP_SELECTARG1: return a;
      case D3DTOP_SELECTARG2: return b;
      case D3DTOP_MODULATE2X: return std::min(255, 2 * D3DProduct(a, b));
      case D3DTOP_MODULATE4X: return std::min(255, 4 * D3DProduct(a, b));
      case D3DTOP_ADD: return std::min(255, a + b);
      case D3DTOP_ADDSIGNED: return std::clamp(a + b - 128, 0, 255);
      case D3DTOP_ADDSIGNED2X: return std::clamp(2 * (a + b - 128), 0, 255);
      case D3DTOP_SUBTRACT: return std::max(0, a - b);
      default: return D3DProduct(a, b);  // D3DTOP_MODULATE and the operations this device does not know
    }
  }

  // The texture stages, the alpha test and the blend for one pixel inside the target.
  void Shade(int x, int y, const Fragment& f) {
    Channels current = f.diffuse;
    for (int stage = 0; stage < stages_; ++stage) {
      const std::array<std::uint32_t, kD3DStageStateCount>& ss = states_.stage[stage];
      const Channels texture = Sample(stage, f.uv[stage]);
      const Channels c1 = Argument(ss[D3DTSS_COLORARG1], f, current, texture, factor_);
      const Channels c2 = Argument(ss[D3DTSS_COLORARG2], f, current, texture, factor_);
      const std::uint32_t op = ss[D3DTSS_COLOROP];
      Channels next{current.a, Operate(op, c1.r, c2.r), Operate(op, c1.g, c2.g), Operate(op, c1.b, c2.b)};
      if (ss[D3DTSS_ALPHAOP] != D3DTOP_DISABLE) {
        const Channels a1 = Argument(ss[D3DTSS_ALPHAARG1], f, current, texture, factor_);
        const Channels a2 = Argument(ss[D3DTSS_ALPHAARG2], f, current, texture, factor_);
        next.a = Operate(ss[D3DTSS_ALPHAOP], a1.a, a2.a);
      }
      current = next;
    }
    if (states_.render[D3DRS_SPECULARENABLE] != 0) {
      current.r = std::min(255, current.r + f.specular.r);
      current.g = std::min(255, current.g + f.specular.g);
      current.b = std::min(255, current.b + f.specular.b);
    }
    if (states_.render[D3DRS_ALPHATESTENABLE] != 0 &&
        !D3DPasses(states_.render[D3DRS_ALPHAFUNC], current.a, static_cast<int>(states_.render[D3DRS_ALPHAREF] & 0xFF)))
      return;
    if (states_.render[D3DRS_ALPHABLENDENABLE] != 0)
      current = D3DBlend(current, D3DUnpack(target_.Texel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))),
                         states_.render[D3DRS_SRCBLEND], states_.render[D3DRS_DESTBLEND]);
    D3DWritePixel(
        target_.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(x) * D3DBytesPerPixel(target_.format),
        target_.format, D3DPack(current));
  }

  D3DSurfaceMemory& target_;
  const D3DDrawStates& states_;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  int stages_ = 0;  // the stages before the first disabled one
  bool flat_ = false;
  bool specular_ = false;  // the specular colour is read
  Channels factor_;
  std::array<std::uint32_t, 2> selected_{};  // the filters of the primitive being drawn
  // The span routines of the draw; none when its state needs the general path.
  D3DSpanRoutine span_ = nullptr;
  D3DSpanRoutine white_span_ = nullptr;  // for a white diffuse colour
  // Whether each routine reads a constant diffuse colour laid out for its row.
  bool span_reads_colour_ = false, white_reads_colour_ = false;
  D3DSpanState span_state_;
  D3DSpanBlend blend_ = D3DSpanBlend::none;
  D3DFetchRoutine point_ = nullptr, linear_ = nullptr;
  bool textured_ = false;  // stage 0 reads its texture
  bool clear_colour_unseen_ = false;  // as D3DFetch::clear_colour_unseen
  bool plain_ = false;     // the colour is the diffuse colour alone
};

}  // namespace

void D3DRasterise(D3DSurfaceMemory& target, const D3DDrawStates& states, D3DPRIMITIVETYPE type, std::uint32_t fvf,
                  const std::uint8_t* vertices, std::uint32_t stride, std::uint32_t count, D3DPath path,
                  const RECT* clip) {
  Pipeline pipeline(target, states, path, clip);
  const bool transformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
  std::vector<ScreenVertex> screen;
  screen.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i)
    screen.push_back(pipeline.ToScreen(D3DDecodeVertex(vertices + static_cast<std::size_t>(i) * stride, fvf), transformed));
  const std::size_t n = screen.size();
  auto corners = [&screen](std::size_t a, std::size_t b, std::size_t c) {
    return Corners{&screen[a], &screen[b], &screen[c]};
  };
  switch (type) {
    case D3DPT_POINTLIST:
      for (const ScreenVertex& v : screen) pipeline.Point(v);
      break;
    case D3DPT_LINELIST:
      for (std::size_t i = 0; i + 1 < n; i += 2) pipeline.Line(screen[i], screen[i + 1]);
      break;
    case D3DPT_LINESTRIP:
      for (std::size_t i = 0; i + 1 < n; ++i) pipeline.Line(screen[i], screen[i + 1]);
      break;
    case D3DPT_TRIANGLELIST:
      for (std::size_t i = 0; i + 2 < n; i += 3)
        if (i + 5 < n && pipeline.Pair(corners(i, i + 1, i + 2), corners(i + 3, i + 4, i + 5)))
          i += 3;
        else
          pipeline.Triangle(screen[i], screen[i + 1], screen[i + 2]);
      break;
    case D3DPT_TRIANGLESTRIP:
      // Every other triangle of a strip turns the other way, its corners swapped to keep one winding:
      // the strip is a run of quads (i, i + 1, i + 2) and (i + 2, i + 1, i + 3), and maybe a last triangle.
      for (std::size_t i = 0; i + 2 < n; i += 2) {
        if (i + 3 < n && pipeline.Pair(corners(i, i + 1, i + 2), corners(i + 2, i + 1, i + 3))) continue;
        pipeline.Triangle(screen[i], screen[i + 1], screen[i + 2]);
        if (i + 3 < n) pipeline.Triangle(screen[i + 2], screen[i + 1], screen[i + 3]);
      }
      break;
    case D3DPT_TRIANGLEFAN:
      for (std::size_t i = 1; i + 1 < n; ++i)
        if (i + 2 < n && pipeline.Pair(corners(0, i, i + 1), corners(0, i + 1, i + 2)))
          ++i;
        else
          pipeline.Triangle(screen[0], screen[i], screen[i + 1]);
      break;
    default: break;
  }
}

}  // namespace platform

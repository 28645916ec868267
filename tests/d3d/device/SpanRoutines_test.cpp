// The device's span routines against its general per-pixel path: thousands of
// random triangles with random states, coordinates and textures, drawn both
// ways into copies of one random target, must leave the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "d3d/device/device_test_support.hpp"
#include "platform/direct3d_spans.hpp"
#include "platform/direct3d_state.hpp"

namespace d3d_test {
namespace {

using namespace platform;

class RandomDraws {
 public:
  explicit RandomDraws(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }
  float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
  template <class T>
  T OneOf(std::initializer_list<T> values) {
    return values.begin()[Below(static_cast<int>(values.size()))];
  }

  // Bytes of every kind, with the alphas that decide tests and blends (0, 255) often.
  void Scribble(D3DSurfaceMemory& surface) {
    for (std::uint8_t& byte : surface.bytes) byte = static_cast<std::uint8_t>(Below(256));
    if (D3DBytesPerPixel(surface.format) != 4) return;
    for (std::uint32_t y = 0; y < surface.height; ++y)
      for (std::uint32_t x = 0; x < surface.width; ++x)
        if (Chance(60)) surface.Row(y)[x * 4 + 3] = OneOf<std::uint8_t>({0, 255});
  }

  std::shared_ptr<D3DSurfaceMemory> Texture() {
    const D3DFORMAT format = OneOf({D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4});
    const auto side = [&] { return Chance(70) ? 1u << Below(7) : static_cast<std::uint32_t>(1 + Below(50)); };
    auto texture = D3DNewSurfaceMemory(side(), side(), format, 0, D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
    Scribble(*texture);
    return texture;
  }

  D3DDrawStates States(const D3DSurfaceMemory* texture, const D3DSurfaceMemory& target) {
    D3DDrawStates s;
    std::array<std::uint32_t, kD3DRenderStateCount>& rs = s.render;
    rs[D3DRS_FILLMODE] = Chance(95) ? D3DFILL_SOLID : OneOf({D3DFILL_POINT, D3DFILL_WIREFRAME});
    rs[D3DRS_SHADEMODE] = Chance(80) ? D3DSHADE_GOURAUD : D3DSHADE_FLAT;
    rs[D3DRS_CULLMODE] = Chance(80) ? D3DCULL_NONE : OneOf({D3DCULL_CW, D3DCULL_CCW});
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_ALPHABLENDENABLE] = Chance(80) ? 1 : 0;
    const std::pair<std::uint32_t, std::uint32_t> blend =
        Chance(80) ? OneOf<std::pair<std::uint32_t, std::uint32_t>>({{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                                                     {D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                                                     {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
                                                                     {D3DBLEND_ONE, D3DBLEND_ZERO}})
                   : std::pair<std::uint32_t, std::uint32_t>(1 + Below(11), 1 + Below(11));
    rs[D3DRS_SRCBLEND] = blend.first;
    rs[D3DRS_DESTBLEND] = blend.second;
    rs[D3DRS_ALPHATESTENABLE] = Chance(70) ? 1 : 0;
    rs[D3DRS_ALPHAFUNC] = Chance(70) ? D3DCMP_GREATER : static_cast<std::uint32_t>(1 + Below(8));
    rs[D3DRS_ALPHAREF] = Chance(60) ? 0 : static_cast<std::uint32_t>(Below(256));
    rs[D3DRS_SPECULARENABLE] = Chance(5) ? 1 : 0;
    rs[D3DRS_TEXTUREFACTOR] = static_cast<std::uint32_t>(random_());
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
      std::array<std::uint32_t, kD3DStageStateCount>& ss = s.stage[stage];
      const bool common = Chance(75);
      ss[D3DTSS_COLOROP] = stage == 1 && Chance(85) ? D3DTOP_DISABLE
                           : common                 ? D3DTOP_MODULATE
                                                    : OneOf({D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_ADD,
                                                             D3DTOP_DISABLE, D3DTOP_MODULATE2X});
      ss[D3DTSS_ALPHAOP] = common ? D3DTOP_MODULATE
                                  : OneOf({D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_DISABLE, D3DTOP_SUBTRACT});
      const auto argument = [&] {
        return OneOf({D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTA_TEXTURE | D3DTA_COMPLEMENT});
      };
      ss[D3DTSS_COLORARG1] = common ? D3DTA_TEXTURE : argument();
      ss[D3DTSS_COLORARG2] = common ? D3DTA_DIFFUSE : argument();
      ss[D3DTSS_ALPHAARG1] = common ? D3DTA_TEXTURE : argument();
      ss[D3DTSS_ALPHAARG2] = common ? D3DTA_DIFFUSE : argument();
      const auto address = [&] {
        return Chance(90) ? OneOf({D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP}) : OneOf({D3DTADDRESS_MIRROR, D3DTADDRESS_BORDER});
      };
      ss[D3DTSS_ADDRESSU] = address();
      ss[D3DTSS_ADDRESSV] = Chance(80) ? ss[D3DTSS_ADDRESSU] : address();
      ss[D3DTSS_BORDERCOLOR] = static_cast<std::uint32_t>(random_());
      ss[D3DTSS_MAGFILTER] = OneOf({D3DTEXF_POINT, D3DTEXF_LINEAR});
      ss[D3DTSS_MINFILTER] = Chance(80) ? ss[D3DTSS_MAGFILTER] : OneOf({D3DTEXF_POINT, D3DTEXF_LINEAR});
      ss[D3DTSS_TEXCOORDINDEX] = stage;
    }
    s.textures = {texture, Chance(50) ? texture : nullptr};
    s.viewport.Width = target.width;
    s.viewport.Height = target.height;
    if (Chance(20)) {
      s.viewport.X = static_cast<std::uint32_t>(Below(static_cast<int>(target.width) / 2));
      s.viewport.Y = static_cast<std::uint32_t>(Below(static_cast<int>(target.height) / 2));
      s.viewport.Width = target.width - s.viewport.X - static_cast<std::uint32_t>(Below(4));
      s.viewport.Height = target.height - s.viewport.Y - static_cast<std::uint32_t>(Below(4));
    }
    return s;
  }

  // Random states drawing solid, filtering stage 0's texture, clamped or wrapped.
  D3DDrawStates FilteredStates(const D3DSurfaceMemory* texture, const D3DSurfaceMemory& target) {
    D3DDrawStates s = States(texture, target);
    s.render[D3DRS_FILLMODE] = D3DFILL_SOLID;
    for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MAGFILTER, D3DTSS_MINFILTER}) s.stage[0][filter] = D3DTEXF_LINEAR;
    for (D3DTEXTURESTAGESTATETYPE address : {D3DTSS_ADDRESSU, D3DTSS_ADDRESSV})
      s.stage[0][address] = OneOf({D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP});
    return s;
  }

  std::uint32_t Colour() {
    const std::uint32_t alpha = OneOf<std::uint32_t>({255, 255, 128, 0, static_cast<std::uint32_t>(Below(256))});
    return alpha << 24 | (static_cast<std::uint32_t>(random_()) & 0xFFFFFF);
  }

  // A sprite as the engine blits it: whole pixels less half a pixel, mostly one texel a pixel; shrunk
  // by two, its pixel centres fall on the edges between texels, where rounding decides the texel.
  std::vector<TLVertex> Sprite(const D3DSurfaceMemory* texture, std::uint32_t colour) {
    const int tw = texture != nullptr ? static_cast<int>(texture->width) : 16;
    const int th = texture != nullptr ? static_cast<int>(texture->height) : 16;
    const int w = 1 + Below(tw), h = 1 + Below(th), sx = Below(tw - w + 1), sy = Below(th - h + 1);
    const float x = static_cast<float>(Below(90) - 20) - 0.5f, y = static_cast<float>(Below(70) - 15) - 0.5f;
    const float scale = OneOf({1.0f, 1.0f, 1.0f, 0.5f, 2.0f, 0.25f});
    std::vector<TLVertex> quad =
        Quad(x, y, x + static_cast<float>(w) * scale, y + static_cast<float>(h) * OneOf({1.0f, scale}), colour);
    const float u0 = static_cast<float>(sx) / static_cast<float>(tw), v0 = static_cast<float>(sy) / static_cast<float>(th);
    const float u1 = static_cast<float>(sx + w) / static_cast<float>(tw), v1 = static_cast<float>(sy + h) / static_cast<float>(th);
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
      quad[i].tu = quad[i].tu2 = us[i];
      quad[i].tv = quad[i].tv2 = vs[i];
    }
    return quad;
  }

  // An image turned and scaled about a point, as the engine draws its rotated and stretched images:
  // steps of texels a pixel that are not whole, over rows long enough for fixed-point steps to drift.
  std::vector<TLVertex> Turned(const D3DSurfaceMemory& texture, std::uint32_t colour, const D3DSurfaceMemory& target) {
    const float angle = Chance(30) ? OneOf({0.0f, 1.5707964f, 3.1415927f}) : Between(0.0f, 6.2831855f);
    const float scaleX = OneOf({1.0f, 150.0f / 48.0f, 0.75f, 2.0f, Between(0.3f, 4.0f)});
    const float scaleY = Chance(50) ? scaleX : Between(0.3f, 4.0f);
    return Placed(texture, colour, target, angle, scaleX, scaleY);
  }

  // The whole texture turned by the angle and scaled about a random centre.
  std::vector<TLVertex> Placed(const D3DSurfaceMemory& texture, std::uint32_t colour, const D3DSurfaceMemory& target,
                               float angle, float scaleX, float scaleY) {
    const float halfW = static_cast<float>(texture.width) * scaleX / 2;
    const float halfH = static_cast<float>(texture.height) * scaleY / 2;
    float cx = Between(0.0f, static_cast<float>(target.width)), cy = Between(0.0f, static_cast<float>(target.height));
    if (Chance(50)) {  // on whole and half pixels, where texel edges meet pixel centres
      cx = std::round(cx * 2) / 2;
      cy = std::round(cy * 2) / 2;
    }
    const float c = std::cos(angle), s = std::sin(angle);
    const float xs[4] = {-halfW, halfW, -halfW, halfW}, ys[4] = {-halfH, -halfH, halfH, halfH};
    std::vector<TLVertex> quad(4);
    for (int i = 0; i < 4; ++i) {
      quad[i].x = cx + xs[i] * c - ys[i] * s - 0.5f;
      quad[i].y = cy + xs[i] * s + ys[i] * c - 0.5f;
      quad[i].diffuse = colour;
      quad[i].tu = quad[i].tu2 = static_cast<float>(i % 2);
      quad[i].tv = quad[i].tv2 = static_cast<float>(i / 2);
    }
    return quad;
  }

  // A picture drawn unscaled, or nearly: its corners off the texel centres by
  // up to some thousandths of a texel, its size off by up to some millionths,
  // as float coordinates place them; sometimes mirrored, which is not unscaled.
  std::vector<TLVertex> NearlyUnscaled(const D3DSurfaceMemory& texture, std::uint32_t colour) {
    const auto offset = [&] { return OneOf({0.0f, 0.0f, 1e-6f, -1e-6f, 2e-4f, -2e-4f, 1e-3f, -1e-3f, 3e-3f}); };
    const float stretch = 1.0f + OneOf({0.0f, 0.0f, 1.25e-6f, -1.25e-6f, 4e-6f, -4e-6f, 2e-5f});
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const float x = static_cast<float>(Below(40) - 10) - 0.5f + offset();
    const float y = static_cast<float>(Below(20) - 5) - 0.5f + offset();
    std::vector<TLVertex> quad = Quad(x, y, x + w * stretch, y + h * (Chance(50) ? stretch : 1.0f), colour);
    const float u0 = offset() / w, v0 = offset() / h, u1 = 1.0f + offset() / w, v1 = 1.0f + offset() / h;
    const bool mirrored = Chance(15);
    const float us[4] = {mirrored ? u1 : u0, mirrored ? u0 : u1, mirrored ? u1 : u0, mirrored ? u0 : u1};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
      quad[i].tu = quad[i].tu2 = us[i];
      quad[i].tv = quad[i].tv2 = vs[i];
    }
    return quad;
  }

  // Clear parts cut into a texture, its colours left as they were: a few rectangles, and with a chance
  // all but an ellipse, as a sprite's margins and a title's gaps lie.
  void ClearParts(D3DSurfaceMemory& texture) {
    const int w = static_cast<int>(texture.width), h = static_cast<int>(texture.height);
    std::vector<std::array<int, 4>> boxes(static_cast<std::size_t>(Below(4)));
    for (auto& box : boxes) box = {Below(w), Below(h), 1 + Below(w), 1 + Below(h)};
    const bool ellipse = Chance(70);
    const double reach = Between(0.4f, 1.0f);  // of the ellipse, over half the texture's sides
    const std::uint32_t size = D3DBytesPerPixel(texture.format);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool clear =
            ellipse && std::pow((x + 0.5) / w * 2 - 1, 2) + std::pow((y + 0.5) / h * 2 - 1, 2) > reach * reach;
        for (const auto& [bx, by, bw, bh] : boxes) clear = clear || (x >= bx && x < bx + bw && y >= by && y < by + bh);
        std::uint8_t* at = texture.Row(static_cast<std::uint32_t>(y)) + static_cast<std::ptrdiff_t>(x) * size;
        if (clear) D3DWritePixel(at, texture.format, D3DReadPixel(at, texture.format) & 0x00FFFFFFu);
      }
  }

  // A picture over a part of the target, its texture coordinates running past its edges up to a few
  // repeats, mirrored now and then: clamped or wrapped beyond the texture.
  std::vector<TLVertex> Repeated(std::uint32_t colour) {
    const float x = Between(-20.0f, 60.0f), y = Between(-10.0f, 40.0f);
    std::vector<TLVertex> quad = Quad(x, y, x + Between(1.0f, 90.0f), y + Between(1.0f, 40.0f), colour);
    const float u0 = Between(-1.5f, 1.0f), u1 = u0 + Between(0.1f, 3.0f) * (Chance(20) ? -1.0f : 1.0f);
    const float v0 = Between(-0.5f, 0.5f), v1 = v0 + Between(0.1f, 1.5f);
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
      quad[i].tu = quad[i].tu2 = us[i];
      quad[i].tv = quad[i].tv2 = vs[i];
    }
    return quad;
  }

  // A picture one texel a pixel, moved by a fraction of a pixel from where its texel centres meet the
  // pixel centres and its texture coordinates moved by whole texels (`shift` of them), maybe mirrored.
  static std::vector<TLVertex> Offset(const D3DSurfaceMemory& texture, float x, float y, float dx, float dy,
                                      float shift, bool mirrored, std::uint32_t colour) {
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    std::vector<TLVertex> quad = Quad(x - 0.5f + dx, y - 0.5f + dy, x - 0.5f + dx + w, y - 0.5f + dy + h, colour);
    const float u0 = shift / w, u1 = 1.0f + shift / w;
    const float us[4] = {mirrored ? u1 : u0, mirrored ? u0 : u1, mirrored ? u1 : u0, mirrored ? u0 : u1};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
      quad[i].tu = quad[i].tu2 = us[i];
      quad[i].tv = quad[i].tv2 = vs[i];
    }
    return quad;
  }

  // A strip of 4 to 7 corners whose pairs of triangles are parallelograms, mostly, with texture coordinates
  // in their plane; on quarter pixels, so that the corners stay a parallelogram on the device's grid.
  std::vector<TLVertex> Parallelograms(std::uint32_t colour) {
    const auto quarter = [&](int low, int high) { return static_cast<float>(low * 4 + Below((high - low) * 4)) / 4; };
    const float p[2] = {quarter(-40, 40), quarter(-30, 30)}, q[2] = {quarter(-40, 40), quarter(-30, 30)};
    const float pu[2] = {quarter(-2, 2), quarter(-2, 2)}, qu[2] = {quarter(-2, 2), quarter(-2, 2)};
    std::vector<TLVertex> strip(static_cast<std::size_t>(4 + Below(4)));
    strip[0].x = quarter(-10, 74);
    strip[0].y = quarter(-10, 58);
    strip[0].tu = strip[0].tu2 = quarter(-1, 1);
    strip[0].tv = strip[0].tv2 = quarter(-1, 1);
    // An even corner is the one two before moved along p, an odd one the one before moved along q.
    for (std::size_t i = 1; i < strip.size(); ++i) {
      const TLVertex& from = strip[i % 2 == 1 ? i - 1 : i - 2];
      const bool along = i % 2 == 0;
      strip[i].x = from.x + (along ? p[0] : q[0]);
      strip[i].y = from.y + (along ? p[1] : q[1]);
      strip[i].tu = strip[i].tu2 = from.tu + (along ? pu[0] : qu[0]);
      strip[i].tv = strip[i].tv2 = from.tv + (along ? pu[1] : qu[1]);
    }
    for (TLVertex& v : strip) v.diffuse = colour;
    if (Chance(10)) strip[3].diffuse = Colour();
    if (Chance(10)) strip[3].x += 0.25f;
    return strip;
  }

  // The triangles of a strip as a list, each one's corners turned round by a random step, which keeps its
  // winding, or now and then two of them swapped, which turns it.
  std::vector<TLVertex> AsList(const std::vector<TLVertex>& strip) {
    std::vector<TLVertex> list;
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
      // Every other triangle of a strip turns the other way: (i, i + 1, i + 2), then (i + 2, i + 1, i + 3).
      std::array<TLVertex, 3> corners{strip[i % 2 == 0 ? i : i + 1], strip[i % 2 == 0 ? i + 1 : i], strip[i + 2]};
      std::rotate(corners.begin(), corners.begin() + Below(3), corners.end());
      if (Chance(10)) std::swap(corners[1], corners[2]);
      list.insert(list.end(), corners.begin(), corners.end());
    }
    return list;
  }

  // The strip's first quad as a fan of two triangles, from any of its corners, either way round.
  std::vector<TLVertex> AsFan(const std::vector<TLVertex>& strip) {
    std::vector<TLVertex> fan{strip[0], strip[1], strip[3], strip[2]};  // its corners in turn
    std::rotate(fan.begin(), fan.begin() + Below(4), fan.end());
    if (Chance(50)) std::reverse(fan.begin(), fan.end());
    return fan;
  }

  // A triangle anywhere over the target, some corners far outside it.
  std::vector<TLVertex> Triangle(std::uint32_t colour) {
    std::vector<TLVertex> corners(3);
    const bool oneColour = Chance(50);
    for (TLVertex& v : corners) {
      v.x = Chance(5) ? Between(-500.0f, 500.0f) : Between(-10.0f, 74.0f);
      v.y = Chance(5) ? Between(-500.0f, 500.0f) : Between(-10.0f, 58.0f);
      if (Chance(30)) {  // on whole and half pixels, where rounding steps lie
        v.x = std::round(v.x * 2) / 2;
        v.y = std::round(v.y * 2) / 2;
      }
      v.diffuse = oneColour ? colour : Colour();
      v.specular = static_cast<std::uint32_t>(random_());
      v.tu = Chance(20) ? static_cast<float>(Below(9)) / 4.0f : Between(-2.0f, 3.0f);
      v.tv = Chance(20) ? static_cast<float>(Below(9)) / 4.0f : Between(-2.0f, 3.0f);
      v.tu2 = Between(0.0f, 1.0f);
      v.tv2 = Between(0.0f, 1.0f);
    }
    return corners;
  }

 private:
  std::mt19937 random_;
};

// Draws the vertices into two copies of the target, by the span routines and by the general path.
::testing::AssertionResult SameBytesBothWays(const D3DSurfaceMemory& target, const D3DDrawStates& states,
                                             D3DPRIMITIVETYPE type, const std::vector<TLVertex>& vertices) {
  D3DSurfaceMemory fast = target, general = target;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(vertices.data());
  const auto count = static_cast<std::uint32_t>(vertices.size());
  D3DRasterise(fast, states, type, kTLFormat, bytes, sizeof(TLVertex), count, D3DPath::fastest);
  D3DRasterise(general, states, type, kTLFormat, bytes, sizeof(TLVertex), count, D3DPath::general);
  if (fast.bytes == general.bytes) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the span routines drew other bytes than the general path";
}

std::shared_ptr<D3DSurfaceMemory> Target(RandomDraws& random, std::uint32_t width, std::uint32_t height) {
  const D3DFORMAT format = random.Chance(70) ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
  auto target =
      D3DNewSurfaceMemory(width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DRTYPE_SURFACE, true);
  random.Scribble(*target);
  return target;
}

// A random 64 x 48 target, a texture drawn from it that often, and random states drawing the one onto the other.
struct RandomSetting {
  std::shared_ptr<D3DSurfaceMemory> target;
  std::shared_ptr<D3DSurfaceMemory> texture;
  D3DDrawStates states;
};
RandomSetting Setting(RandomDraws& random, int textured_percent) {
  RandomSetting setting{Target(random, 64, 48), nullptr, {}};
  if (random.Chance(textured_percent)) setting.texture = random.Texture();
  setting.states = random.States(setting.texture.get(), *setting.target);
  return setting;
}

TEST(SpanRoutines, RandomTrianglesLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(1);
  int triangles = 0;
  for (int draw = 0; draw < 3000; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto [target, texture, states] = Setting(random, 85);
    const std::uint32_t colour = random.Colour();
    std::vector<TLVertex> vertices;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    if (random.Chance(40)) {
      vertices = random.Sprite(texture.get(), colour);
      type = D3DPT_TRIANGLESTRIP;
      triangles += 2;
    } else {
      for (int i = 1 + random.Below(3); i > 0; --i, ++triangles)
        for (const TLVertex& v : random.Triangle(colour)) vertices.push_back(v);
      // Lines and points too, as the engine draws its lines.
      if (random.Chance(15)) type = random.OneOf({D3DPT_LINESTRIP, D3DPT_LINELIST, D3DPT_POINTLIST});
    }
    ASSERT_TRUE(SameBytesBothWays(*target, states, type, vertices));
  }
  EXPECT_GT(triangles, 5000);
}

// A draw clipped to a rectangle gives each pixel inside it the bytes the whole draw gives it, and leaves
// every pixel outside it as it was: where a span starts does not change what its pixels get.
TEST(SpanRoutines, ADrawClippedToARectangleLeavesTheWholeDrawsBytesInsideIt) {
  RandomDraws random(7);
  for (int draw = 0; draw < 1500; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto [target, texture, states] = Setting(random, 85);
    std::vector<TLVertex> vertices = random.Sprite(texture.get(), random.Colour());
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLESTRIP;
    if (random.Chance(40)) {
      vertices = random.Triangle(random.Colour());
      type = random.Chance(80) ? D3DPT_TRIANGLELIST : random.OneOf({D3DPT_LINESTRIP, D3DPT_POINTLIST});
    }
    const int left = random.Below(64), top = random.Below(48);
    const RECT clip{left, top, left + 1 + random.Below(64 - left), top + 1 + random.Below(48 - top)};
    D3DSurfaceMemory whole = *target, clipped = *target;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(vertices.data());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    D3DRasterise(whole, states, type, kTLFormat, bytes, sizeof(TLVertex), count);
    D3DRasterise(clipped, states, type, kTLFormat, bytes, sizeof(TLVertex), count, D3DPath::fastest, &clip);
    for (std::uint32_t y = 0; y < 48; ++y)
      for (std::uint32_t x = 0; x < 64; ++x) {
        const bool inside = static_cast<int>(x) >= clip.left && static_cast<int>(x) < clip.right &&
                            static_cast<int>(y) >= clip.top && static_cast<int>(y) < clip.bottom;
        const D3DSurfaceMemory& expected = inside ? whole : *target;
        ASSERT_EQ(std::memcmp(clipped.Row(y) + x * 4, expected.Row(y) + x * 4, 4), 0) << "pixel " << x << ", " << y;
      }
  }
}

// Pairs of triangles making a parallelogram are drawn whole, whether a strip, a list or a fan gives them.
TEST(SpanRoutines, ParallelogramsOfStripsListsAndFansLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(1);
  for (int draw = 0; draw < 1500; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto [target, texture, states] = Setting(random, 85);
    const std::vector<TLVertex> strip = random.Parallelograms(random.Colour());
    ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP, strip));
    ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLELIST, random.AsList(strip)));
    ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLEFAN, random.AsFan(strip)));
  }
}

TEST(SpanRoutines, FilteredTurnedAndStretchedImagesLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(1);
  for (int draw = 0; draw < 400; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto target = Target(random, 240, 160);
    const auto texture = random.Texture();
    const D3DDrawStates states = random.FilteredStates(texture.get(), *target);
    ASSERT_TRUE(
        SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP, random.Turned(*texture, random.Colour(), *target)));
  }
}

// Upright filtered pictures a little larger or smaller than their texels, as a title that breathes is
// drawn: each row mixes the same two texel rows, whose texels come in runs of one colour and clear
// stretches; some reach the texture's right edge, where a row's last texels are read one by one.
TEST(SpanRoutines, FilteredUprightPicturesNearTheirSizeLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(3);
  for (int draw = 0; draw < 300; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto target = Target(random, 240, 100);
    const auto width = random.OneOf<std::uint32_t>({200, 128, 64, 17, 9});
    const auto height = random.OneOf<std::uint32_t>({64, 20, 3});
    const auto texture = D3DNewSurfaceMemory(width, height, random.OneOf({D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}), 0,
                                             D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
    random.Scribble(*texture);
    auto* texels = reinterpret_cast<std::uint32_t*>(texture->bytes.data());
    const std::size_t count = texture->bytes.size() / 4;
    for (std::size_t i = 0; i < count;) {  // runs of one colour, clear ones among them
      const std::uint32_t colour = random.Chance(30) ? 0 : random.Colour();
      for (std::size_t end = std::min(count, i + 1 + static_cast<std::size_t>(random.Below(40))); i < end; ++i)
        texels[i] = colour;
    }
    const D3DDrawStates states = random.FilteredStates(texture.get(), *target);
    const float scaleX = random.Between(0.95f, 1.1f), scaleY = random.Chance(50) ? scaleX : random.Between(0.95f, 1.1f);
    ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP,
                                  random.Placed(*texture, random.Colour(), *target, 0.0f, scaleX, scaleY)));
  }
}

// Filtered pictures drawn one texel a pixel, within a little: read as their
// texels where no channel can round otherwise, else filtered; in long rows,
// over the strongest contrasts, clamped and wrapped.
TEST(SpanRoutines, FilteredNearlyUnscaledPicturesLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(1);
  for (int draw = 0; draw < 600; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto target = Target(random, 320, 40);
    const auto width = random.OneOf<std::uint32_t>({256, 255, 64, 33});
    const auto height = random.OneOf<std::uint32_t>({1, 4, 15});
    const auto texture = D3DNewSurfaceMemory(width, height, random.OneOf({D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}), 0,
                                             D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
    random.Scribble(*texture);
    // Channels of 0 and 255 side by side half the time: the most a neighbour can move a channel.
    if (random.Chance(50))
      for (std::uint8_t& byte : texture->bytes) byte = byte < 128 ? 0 : 255;
    const D3DDrawStates states = random.FilteredStates(texture.get(), *target);
    ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP,
                                  random.NearlyUnscaled(*texture, random.Colour())));
  }
}

// The rows of such a picture are its texels, read in place; a row that drifts
// too far for that, or runs backwards, is filtered.
TEST(SpanRoutines, RowsNearTexelCentresAreReadInPlace) {
  const auto texture = D3DNewSurfaceMemory(1024, 4, D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
  RandomDraws(1).Scribble(*texture);
  const D3DFetchRoutine linear = D3DChooseFetch(D3DFMT_A8R8G8B8, true, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  const D3DFetch fetch{texture.get(), 1e-9};
  struct Case {
    const char* what;
    double u, du, v, dv;
    bool inPlace;
  };
  const Case cases[] = {
      {"on the texel centres", 0.5, 1.0, 1.5, 0.0, true},
      {"a float's step short of them", 0.49999999999999994, 1.0, 2.4999999999999996, 0.0, true},
      {"stretched by a millionth or so, as the background", 0.5, 1.0000012531268498, 0.5, 5e-20, true},
      {"off them by half a thousandth each way", 0.5005, 1.0, 1.4995, 0.0, true},
      {"off them by a thousandth each way, which can round a channel otherwise", 0.501, 1.0, 1.499, 0.0, false},
      {"drifting a texel's hundredth along the row", 0.5, 1.0 + 1e-5, 1.5, 0.0, false},
      {"between texels", 0.75, 1.0, 1.5, 0.0, false},
      {"mirrored", 1000.5, -1.0, 1.5, 0.0, false},
  };
  std::vector<std::uint32_t> out(1000);
  std::vector<std::uint8_t> flags(1000, 1);
  for (const Case& c : cases) {
    D3DKeep keep{flags.data()};
    const std::uint32_t* row = linear(fetch, c.u, c.du, c.v, c.dv, 1000, out.data(), keep);
    const auto* texels = reinterpret_cast<const std::uint32_t*>(texture->Row(static_cast<std::uint32_t>(c.v)));
    EXPECT_EQ(row == texels + static_cast<std::ptrdiff_t>(c.u) && row != out.data(), c.inPlace) << c.what;
  }
}

// Filtered pictures one texel a pixel whose texel centres miss the pixel
// centres by a fraction of a pixel: each pixel mixes the same four texels as
// its neighbour moved on by one (back by one, mirrored). Clamped and wrapped
// across the texture's edges, clipped by the target's edges, over clear and
// opaque texels.
TEST(SpanRoutines, FilteredPicturesOffThePixelCentresLeaveTheBytesOfTheGeneralPath) {
  struct Case {
    const char* what;
    float x, y, dx, dy, shift;
    bool mirrored;
  };
  const Case cases[] = {
      {"on the pixel centres", 8, 4, 0, 0, 0, false},
      {"a quarter pixel right", 8, 4, 0.25f, 0, 0, false},
      {"a sixteenth of a pixel left", 8, 4, -0.0625f, 0, 0, false},
      {"half a pixel down", 8, 4, 0, 0.5f, 0, false},
      {"a third of a pixel each way", 8, 4, 1.0f / 3, 1.0f / 3, 0, false},
      {"a hair off the centres", 8, 4, 1.0f / 1024, -1.0f / 1024, 0, false},
      {"a texel on in the texture", 8, 4, 0.25f, 0.25f, 1, false},
      {"a texel back in the texture", 8, 4, 0.75f, 0, -1, false},
      {"mirrored", 8, 4, 0.25f, 0.5f, 0, true},
      {"mirrored on the pixel centres", 8, 4, 0, 0, 0, true},
      {"mirrored, a quarter pixel left", 8, 4, -0.25f, 0, 0, true},
      {"mirrored, half a pixel up", 8, 4, 0, -0.5f, 0, true},
      {"mirrored, a texel on, three quarters each way", 8, 4, 0.75f, 0.75f, 1, true},
      {"a 256th of a pixel right, 255 of them down", 8, 4, 1.0f / 256, 255.0f / 256, 0, false},
      {"clipped by the left and top edges", -20, -3, 0.375f, 0.625f, 0, false},
      {"clipped by the right and bottom edges", 250, 30, 0.125f, 0.25f, 0, false},
  };
  RandomDraws random(1);
  for (const Case& c : cases)
    for (int draw = 0; draw < 24; ++draw) {
      SCOPED_TRACE(std::string(c.what) + ", draw " + std::to_string(draw));
      const auto target = Target(random, 320, 40);
      const auto texture = D3DNewSurfaceMemory(random.OneOf<std::uint32_t>({64, 33}), random.OneOf<std::uint32_t>({4, 15}),
                                               random.OneOf({D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}), 0, D3DPOOL_MANAGED,
                                               D3DRTYPE_TEXTURE, true);
      random.Scribble(*texture);
      if (random.Chance(50))  // the strongest contrasts
        for (std::uint8_t& byte : texture->bytes) byte = byte < 128 ? 0 : 255;
      const D3DDrawStates states = random.FilteredStates(texture.get(), *target);
      ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP,
                                    RandomDraws::Offset(*texture, c.x, c.y, c.dx, c.dy, c.shift, c.mirrored,
                                                        random.Colour())));
    }
}

// Triangles whose rows one edge ends outside what the others leave of them,
// and triangles far wider than the target: each row's pixels are those the
// general path covers pixel by pixel.
TEST(SpanRoutines, SliversAndWideTrianglesCoverThePixelsOfTheGeneralPath) {
  struct Case {
    const char* what;
    float x[3], y[3];
  };
  const Case cases[] = {
      {"a needle along a row", {2.3f, 60.7f, 2.1f}, {10.2f, 10.9f, 11.4f}},
      {"a needle down a column", {20.2f, 20.9f, 21.6f}, {-3.5f, 50.5f, 2.25f}},
      {"an obtuse triangle, its long edge beyond the others", {0.5f, 63.5f, 32.25f}, {5.5f, 6.5f, 7.75f}},
      {"far wider than the target", {-400.0f, 480.0f, 30.5f}, {2.5f, 9.5f, 40.5f}},
      {"a corner far left, one far right", {-1000.0f, 1000.0f, 10.5f}, {20.5f, 21.0f, -30.5f}},
      {"edges through whole and half pixels", {0.5f, 40.0f, 10.5f}, {0.0f, 20.5f, 40.0f}},
  };
  RandomDraws random(1);
  for (const Case& c : cases)
    for (int draw = 0; draw < 40; ++draw) {
      SCOPED_TRACE(std::string(c.what) + ", draw " + std::to_string(draw));
      auto [target, texture, states] = Setting(random, 70);
      states.render[D3DRS_FILLMODE] = D3DFILL_SOLID;
      std::vector<TLVertex> corners = random.Triangle(random.Colour());
      for (int i = 0; i < 3; ++i) {
        corners[static_cast<std::size_t>(i)].x = c.x[i];
        corners[static_cast<std::size_t>(i)].y = c.y[i];
      }
      ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLELIST, corners));
    }
}

// Pictures with clear parts, drawn often enough that the device reads where their texels are not clear:
// the pixels it then leaves out, which read clear texels alone, and those it draws leave the bytes of
// the general path, before and after, and again once the picture is written anew. Mostly blended over,
// filtered or not, as sprites, turned and stretched, off the pixel centres and repeated past their edges.
TEST(SpanRoutines, PicturesWithClearPartsLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(5);
  for (int draw = 0; draw < 500; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const auto target = Target(random, 120, 60);
    const auto texture = random.Texture();
    random.ClearParts(*texture);
    D3DDrawStates states =
        random.Chance(50) ? random.FilteredStates(texture.get(), *target) : random.States(texture.get(), *target);
    if (random.Chance(70)) {
      states.render[D3DRS_ALPHABLENDENABLE] = 1;
      states.render[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
      states.render[D3DRS_DESTBLEND] = random.OneOf({D3DBLEND_INVSRCALPHA, D3DBLEND_ONE});
    }
    const std::uint32_t colour = random.Colour();
    std::vector<TLVertex> quad;
    switch (random.Below(4)) {
      case 0: quad = random.Sprite(texture.get(), colour); break;
      case 1: quad = random.Turned(*texture, colour, *target); break;
      case 2: quad = RandomDraws::Offset(*texture, 30, 10, random.Between(-1, 1), random.Between(-1, 1), 0,
                                         random.Chance(20), colour); break;
      default: quad = random.Repeated(colour); break;
    }
    for (int time = 0; time < 4; ++time) ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP, quad));
    random.ClearParts(*texture);
    texture->stamp = D3DNewStamp();  // as a lock leaves it
    for (int time = 0; time < 4; ++time) ASSERT_TRUE(SameBytesBothWays(*target, states, D3DPT_TRIANGLESTRIP, quad));
  }
}

// Which pixels of a row read texels that are not clear: a texture of 16 columns whose columns 4 to 7 are
// inked in its second row alone, read along rows at one texel a pixel, halved, mirrored and repeated;
// two rows down, every texel read is clear.
TEST(SpanRoutines, TheStretchesOfARowAreThePixelsThatReadInkedTexels) {
  const auto texture = D3DNewSurfaceMemory(16, 4, D3DFMT_A8R8G8B8, 0, D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
  for (std::uint32_t x = 4; x < 8; ++x) D3DWritePixel(texture->Row(1) + x * 4, D3DFMT_A8R8G8B8, 0xFF102030u);
  for (int read = 0; read < 3; ++read) EXPECT_EQ(D3DInkOf(*texture) != nullptr, read == 2) << "read at the third draw";
  const D3DInkRuns& ink = *D3DInkOf(*texture);
  struct Case {
    const char* what;
    D3DInkReading reading;
    double u, du, v;
    int n;
    std::vector<std::array<int, 2>> stretches;
  };
  const bool linear = true, wrap = true;
  const Case cases[] = {
      {"nearest, on the inked row", {!linear, false, false}, 0.5, 1.0, 1.5, 16, {{2, 9}}},
      {"nearest, on a clear row", {!linear, false, false}, 0.5, 1.0, 2.5, 16, {}},
      {"filtered, mixing the inked row", {linear, false, false}, 0.5, 1.0, 2.25, 16, {{1, 10}}},
      {"filtered, past it", {linear, false, false}, 0.5, 1.0, 3.0, 16, {}},
      {"halved", {!linear, false, false}, 0.5, 0.5, 1.5, 32, {{5, 17}}},
      {"mirrored", {!linear, false, false}, 15.5, -1.0, 1.5, 16, {{6, 13}}},
      {"wrapped twice over", {!linear, wrap, false}, 0.5, 1.0, 1.5, 32, {{2, 9}, {18, 25}}},
      {"clamped past the texture", {!linear, false, false}, 0.5, 1.0, 1.5, 40, {{2, 9}}},
  };
  for (const Case& c : cases) {
    D3DInkRows rows(*texture, ink, c.reading);
    const std::vector<std::array<int, 2>>* stretches = rows.Stretches(c.u, c.du, c.v, 0.0, c.n);
    ASSERT_NE(stretches, nullptr) << c.what;
    EXPECT_EQ(*stretches, c.stretches) << c.what;
    // The next row along the same runs shares them; one along other runs has its own.
    EXPECT_EQ(*rows.Stretches(c.u, c.du, c.v, 0.0, c.n), c.stretches) << c.what;
    EXPECT_TRUE(rows.Stretches(c.u, c.du, c.v + 2, 0.0, c.n)->empty()) << c.what;
  }
  D3DInkRows rows(*texture, ink, {linear, false, false});
  EXPECT_EQ(rows.Stretches(0.5, 1.0, 0.5, 0.5, 16), nullptr) << "a row across many texel rows is not told apart";
  const auto opaque = D3DNewSurfaceMemory(4, 4, D3DFMT_X8R8G8B8, 0, D3DPOOL_MANAGED, D3DRTYPE_TEXTURE, true);
  for (int read = 0; read < 4; ++read) EXPECT_EQ(D3DInkOf(*opaque), nullptr) << "nothing to leave out";
}

// A span state over a target with alpha or without, the alpha test letting
// every alpha through or all but a clear one.
D3DSpanState RandomSpanState(RandomDraws& random) {
  D3DSpanState state;
  state.source_blend = D3DBLEND_SRCALPHA;
  state.dest_blend = D3DBLEND_INVSRCALPHA;
  const bool tested = random.Chance(30);
  for (int a = 0; a < 256; ++a) state.passes[static_cast<std::size_t>(a)] = !tested || a > 0 ? 1 : 0;
  state.passes_above_clear = random.Chance(50);  // the four-texel test, or the table's pixel by pixel
  state.read_mask = state.write_mask = random.Chance(50) ? 0xFF000000u : 0;
  return state;
}

// The row the pixels draw one by one with the general arithmetic.
std::vector<std::uint32_t> PixelByPixel(const D3DSpanState& state, bool blended, const std::vector<std::uint32_t>& texels,
                                        const std::vector<std::uint32_t>& dest) {
  std::vector<std::uint32_t> expected = dest;
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const std::uint32_t alpha = texels[i] >> 24;
    if (state.passes[alpha] == 0) continue;
    const D3DChannels over = D3DBlend(D3DUnpack(texels[i]), D3DUnpack(dest[i] | state.read_mask),
                                      state.source_blend, state.dest_blend);
    expected[i] = (blended ? D3DPack(over) : texels[i]) | state.write_mask;
  }
  return expected;
}

// Destination words with every alpha, as a target without alpha may hold them.
std::vector<std::uint32_t> RandomDestination(RandomDraws& random, std::size_t n) {
  std::vector<std::uint32_t> dest(n);
  for (std::uint32_t& word : dest) word = static_cast<std::uint32_t>(random.Below(1 << 30)) * 4u + 3u;
  return dest;
}

// The widths of block the processor has.
std::vector<VectorWidth> Widths() {
  std::vector<VectorWidth> widths;
  for (VectorWidth width : {VectorWidth::sse2, VectorWidth::avx2, VectorWidth::avx512})
    if (width <= widest_vectors()) widths.push_back(width);
  return widths;
}

std::vector<std::uint32_t> DrawnAsTheyStand(const D3DSpanState& state, D3DSpanBlend blend, VectorWidth width,
                                            const std::vector<std::uint32_t>& texels, std::vector<std::uint32_t> dest) {
  const std::vector<std::uint32_t> diffuse(texels.size(), 0xFFFFFFFFu);
  std::vector<std::uint8_t> flags(texels.size(), 1);
  D3DChooseSpan(D3DSpanSource::texture, D3DSpanSource::texture, blend, width)(
      state, texels.data(), diffuse.data(), D3DKeep{flags.data()}, dest.data(), static_cast<int>(texels.size()));
  return dest;
}

// A sprite's rows blended over the target: runs of clear texels (their colour
// bits set or not) of every length and offset, between opaque and half-clear
// ones, leave the destination as the pixels one by one do, but for the alpha
// bits of a target without alpha where the alpha test lets a clear texel
// through; at every width of block the processor has.
TEST(SpanRoutines, ClearRunsOfEveryLengthAreBlendedAsThePixelsAlone) {
  RandomDraws random(1);
  for (int row = 0; row < 2000; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int n = random.OneOf({1, 3, 4, 5, 8, 15, 16, 17, 64, 301});
    const int longest = random.OneOf({1, 3, 4, 9, 40, 400});
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(n));
    for (int i = 0; i < n;) {
      const std::uint32_t alpha = static_cast<std::uint32_t>(random.OneOf({0, 0, 255, 1, 128, 254}));
      for (int run = 1 + random.Below(longest); run > 0 && i < n; --run, ++i)
        texels[static_cast<std::size_t>(i)] =
            alpha << 24 | (random.Chance(50) ? 0 : static_cast<std::uint32_t>(random.Below(1 << 24)));
    }
    const D3DSpanState state = RandomSpanState(random);
    const std::vector<std::uint32_t> dest = RandomDestination(random, texels.size());
    for (VectorWidth width : Widths())
      ASSERT_EQ(DrawnAsTheyStand(state, D3DSpanBlend::alpha, width, texels, dest),
                PixelByPixel(state, true, texels, dest))
          << "width " << static_cast<int>(width);
  }
}

// Rows of a texture drawn as they stand, over or in place of the target: long
// runs of opaque texels, as a background's, are copied four blocks at a time;
// runs of every length, broken by clear and half-clear texels at every offset,
// must come out as the pixels one by one would, at every width of block.
TEST(SpanRoutines, OpaqueRunsOfEveryLengthAreCopiedAsThePixelsAlone) {
  RandomDraws random(1);
  for (int row = 0; row < 2000; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int n = random.OneOf({1, 3, 4, 15, 16, 17, 31, 63, 64, 65, 200, 1024});
    const int longest = random.OneOf({1, 5, 16, 40, 2000});
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(n)), dest(texels.size());
    for (int i = 0; i < n;) {
      for (int run = random.Below(longest + 1); run > 0 && i < n; --run, ++i)
        texels[static_cast<std::size_t>(i)] = 0xFF000000u | (static_cast<std::uint32_t>(random.Below(1 << 24)));
      if (i < n)
        texels[static_cast<std::size_t>(i++)] = static_cast<std::uint32_t>(random.OneOf({0, 1, 128, 254}) << 24 |
                                                                           random.Below(1 << 24));
    }
    dest = RandomDestination(random, texels.size());
    const D3DSpanState state = RandomSpanState(random);
    const bool blended = random.Chance(70);
    const D3DSpanBlend blend = blended ? D3DSpanBlend::alpha : D3DSpanBlend::none;
    for (VectorWidth width : Widths())
      ASSERT_EQ(DrawnAsTheyStand(state, blend, width, texels, dest), PixelByPixel(state, blended, texels, dest))
          << "blended " << blended << ", width " << static_cast<int>(width);
  }
}

// Rows of one colour, as a veil over the screen or a plain rectangle draws
// them: every alpha over destinations with every alpha, at lengths that end
// inside a block of pixels or on one, come out as the pixels one by one would.
TEST(SpanRoutines, RowsOfOneColourAreBlendedAsThePixelsAlone) {
  RandomDraws random(1);
  for (int row = 0; row < 2000; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const std::size_t n = static_cast<std::size_t>(random.OneOf({0, 1, 3, 4, 5, 8, 17, 23, 1023, 1024}));
    const std::uint32_t alpha = static_cast<std::uint32_t>(random.OneOf({0, 1, 127, 128, 254, 255, random.Below(256)}));
    const std::uint32_t color = alpha << 24 | static_cast<std::uint32_t>(random.Below(1 << 24));
    const D3DSpanState state = RandomSpanState(random);
    const bool blended = random.Chance(70);
    std::vector<std::uint32_t> dest = RandomDestination(random, n);
    const std::vector<std::uint32_t> expected = PixelByPixel(state, blended, std::vector<std::uint32_t>(n, color), dest);
    D3DFillSpan(state, blended ? D3DSpanBlend::alpha : D3DSpanBlend::none, color, dest.data(), static_cast<int>(n));
    ASSERT_EQ(dest, expected) << "alpha " << alpha << " blended " << blended;
  }
}

// Rows of texels and diffuse colours combined and blended a block of pixels at
// a time, at every width the processor has: every combination of texel,
// diffuse colour and product under the blends over, additive and multiplying,
// at lengths and offsets that end inside a block or on one, with runs of
// clear and opaque texels and the alphas beside them, diffuse colours of
// black, white and those alphas, pixels the row leaves out, the alpha test's
// tables and targets with alpha or without, come out as the general blend's
// pixel by pixel.
TEST(SpanRoutines, BlocksOfEveryWidthAreCombinedAndBlendedAsThePixelsAlone) {
  struct Blend {
    D3DSpanBlend blend;
    std::uint32_t source_blend, dest_blend;
  };
  const Blend blends[] = {{D3DSpanBlend::alpha, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                          {D3DSpanBlend::additive, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                          {D3DSpanBlend::multiply, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
  const D3DSpanSource sources[] = {D3DSpanSource::texture, D3DSpanSource::diffuse, D3DSpanSource::product};
  const int lengths[] = {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100};
  RandomDraws random(1);
  // An alpha at the edges of the arithmetic, or any, and a colour of it with channels of 0, 255 or any.
  const auto alpha = [&] {
    return random.OneOf<std::uint32_t>({0, 1, 254, 255, 128, static_cast<std::uint32_t>(random.Below(256))});
  };
  const auto colour = [&](std::uint32_t a) {
    std::uint32_t word = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
      word |= random.OneOf<std::uint32_t>({0, 255, static_cast<std::uint32_t>(random.Below(256))}) << shift;
    return word;
  };
  for (VectorWidth width : Widths()) {
    for (const Blend& b : blends)
      for (D3DSpanSource color : sources)
        for (D3DSpanSource alphaSource : sources)
          for (int n : lengths)
            for (int offset : {0, 1, 3})
              for (int row = 0; row < 4; ++row) {
                SCOPED_TRACE(testing::Message() << "width " << static_cast<int>(width) << ", blend "
                                                << static_cast<int>(b.blend) << ", colour " << static_cast<int>(color)
                                                << ", alpha " << static_cast<int>(alphaSource) << ", " << n
                                                << " pixels at " << offset << ", row " << row);
                const std::size_t size = static_cast<std::size_t>(n + offset);
                std::vector<std::uint32_t> texels(size), diffuse(size, colour(alpha()));
                // Runs of one alpha, long enough to fill blocks, or alphas texel by texel.
                const int longest = random.OneOf({1, 4, 40});
                for (std::size_t i = 0; i < size;) {
                  const std::uint32_t a = alpha();
                  for (int run = 1 + random.Below(longest); run > 0 && i < size; --run) texels[i++] = colour(a);
                }
                if (random.Chance(50))  // a triangle's shading, else one colour
                  for (std::uint32_t& word : diffuse) word = colour(alpha());
                D3DSpanState state = RandomSpanState(random);
                state.source_blend = b.source_blend;
                state.dest_blend = b.dest_blend;
                std::vector<std::uint8_t> flags(size, 1);
                D3DKeep keep{flags.data()};
                if (random.Chance(25))
                  for (std::size_t i = 0; i < size; ++i)
                    if (random.Chance(20)) keep.Drop(static_cast<int>(i));
                const std::uint32_t* rowTexels = random.Chance(15) ? nullptr : texels.data() + offset;  // white
                const D3DKeep rowKeep{keep.flags + offset, keep.all};
                std::vector<std::uint32_t> expected = RandomDestination(random, size), actual = expected;
                D3DChooseSpan(color, alphaSource, D3DSpanBlend::general)(state, rowTexels, diffuse.data() + offset,
                                                                         rowKeep, expected.data() + offset, n);
                D3DChooseSpan(color, alphaSource, b.blend, width)(state, rowTexels, diffuse.data() + offset, rowKeep,
                                                                  actual.data() + offset, n);
                ASSERT_EQ(actual, expected);
              }
  }
}

}  // namespace
}  // namespace d3d_test

// The device's span routines against its general per-pixel path: thousands of
// random triangles with random states, coordinates and textures, drawn both
// ways into copies of one random target, must leave the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "d3d/device/device_test_support.hpp"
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

TEST(SpanRoutines, RandomTrianglesLeaveTheBytesOfTheGeneralPath) {
  RandomDraws random(1);
  int triangles = 0;
  for (int draw = 0; draw < 3000; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    const D3DFORMAT format = random.Chance(70) ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
    auto fast = D3DNewSurfaceMemory(64, 48, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3DRTYPE_SURFACE, true);
    random.Scribble(*fast);
    D3DSurfaceMemory general = *fast;
    const auto texture = random.Chance(85) ? random.Texture() : nullptr;
    const D3DDrawStates states = random.States(texture.get(), *fast);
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
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(vertices.data());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    D3DRasterise(*fast, states, type, kTLFormat, bytes, sizeof(TLVertex), count, D3DPath::fastest);
    D3DRasterise(general, states, type, kTLFormat, bytes, sizeof(TLVertex), count, D3DPath::general);
    ASSERT_EQ(std::memcmp(fast->bytes.data(), general.bytes.data(), general.bytes.size()), 0);
  }
  EXPECT_GT(triangles, 5000);
}

}  // namespace
}  // namespace d3d_test

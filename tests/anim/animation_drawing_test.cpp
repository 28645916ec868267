// Drawing animations into in-memory images: golden pictures, the draw calls
// that batches make, the drawing context's state, and pixel picking.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim/anim_test_support.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/Object.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace {

using anim_test::Animation;
using anim_test::animation_of;
using corva::kite::a3d::Map;

// A textured quad of size × size with its top-left corner at (x, y) of the
// animation's 2-D space, at depth z.
std::string quad(const std::string& name, float x, float y, float z, float size, const std::string& material) {
  const std::string left = std::to_string(x), right = std::to_string(x + size);
  const std::string top = std::to_string(-y), bottom = std::to_string(-(y + size));
  return "  object {\n    name " + name + "\n    render_mode 0\n    transformation {\n      position 0 0 " +
         std::to_string(z) + "\n    }\n    mesh {\n      vertex " + left + " " + top + " 0 0 0 0\n      vertex " +
         right + " " + top + " 0 1 0 0\n      vertex " + left + " " + bottom + " 0 0 1 0\n      vertex " + right +
         " " + bottom + " 0 1 1 0\n      indices 0 1 2 2 1 3\n    }\n    material {\n" + material +
         "      map {\n        texture t.png\n      }\n    }\n  }\n";
}


// A 4 × 4 texture of two colours in a checker of 2 × 2 cells.
std::shared_ptr<Kite::MemoryImage> checker(std::uint32_t first, std::uint32_t second, int size = 4) {
  auto image = std::make_shared<Kite::MemoryImage>();
  image->Create(size, size);
  std::uint32_t* bits = image->GetBits();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) bits[y * size + x] = ((x / 2 + y / 2) % 2 == 0) ? first : second;
  image->NoteBitsChanged();
  return image;
}

std::unique_ptr<Animation> textured(const std::string& description, const std::shared_ptr<Kite::Image>& texture) {
  auto animation = anim_test::read_animation(anim_test::file_of(description));
  for (const auto& object : animation->objects()) object->material.map.set_image(texture);
  return animation;
}

// The application fills the rasteriser's table when it starts; here each
// test that draws pixels does.
class AnimationPixels : public ::testing::Test {
 protected:
  void SetUp() override { Kite::InitRasterTable(); }
};

TEST_F(AnimationPixels, ScenesMatchTheirGoldenPictures) {
  const auto texture = checker(0xFFFFFFFF, 0xFF2060C0);
  const std::string tinted = "      diffuse 255 128 0 255\n";
  const std::string faint = "      alpha 0.5\n      diffuse 255 255 255 255\n";
  auto animation = textured(animation_of(quad("back", 4, 4, 5, 20, tinted) + quad("front", 14, 14, 1, 20, faint)),
                            texture);
  Kite::MemoryImage canvas;
  canvas.Create(48, 48);
  Kite::Graphics g(&canvas);
  animation->render_at(g, 0.5f, 0.5f, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
  EXPECT_EQ(anim_test::compare_with_golden("two_quads", canvas), "");

  // Mirrored and scaled through the placement.
  Kite::MemoryImage mirrored;
  mirrored.Create(48, 48);
  Kite::Graphics m(&mirrored);
  m.SetColor(Kite::Color(0, 0, 64, 255));
  m.FillRect(0, 0, 48, 48);
  corva::math::Matrix4 placement = corva::math::Matrix4::diagonal(-1.5f, 1.5f, 1.5f, 1.0f);
  placement.translate({47.5f, 0.5f, 0.0f});
  animation->render(m, placement, 0.0f, Kite::Color(255, 255, 255, 255), -1, -1);
  EXPECT_EQ(anim_test::compare_with_golden("two_quads_mirrored_scaled", mirrored), "");
}

// A 64 × 64 canvas filled with the colour, an opaque one unless the test
// asks for the empty picture.
std::unique_ptr<Kite::MemoryImage> canvas_of(const Kite::Color& background) {
  auto canvas = std::make_unique<Kite::MemoryImage>();
  canvas->Create(64, 64);
  Kite::Graphics g(canvas.get());
  g.SetColor(background);
  g.FillRect(0, 0, 64, 64);
  return canvas;
}

void draw_at(Animation& animation, Kite::MemoryImage& canvas, float x, float y, float t) {
  Kite::Graphics g(&canvas);
  animation.render_at(g, x, y, t, 1.0f, Kite::Color(255, 255, 255, 255), -1);
}

// A file's diffuse colour beyond 0..255 once overflowed as it scaled the
// caller's colour: it draws as the colour held at 0..255.
TEST_F(AnimationPixels, DiffuseColoursBeyondAByteDrawAsTheNearestByte) {
  const auto texture = checker(0xFFFFFFFF, 0xFF2060C0);
  const auto drawn = [&](const std::string& diffuse) {
    auto animation = textured(animation_of(quad("q", 4, 4, 1, 20, "      diffuse " + diffuse + "\n")), texture);
    auto canvas = canvas_of(Kite::Color(40, 40, 90));
    draw_at(*animation, *canvas, 0.0f, 0.0f, 0.0f);
    return std::vector<std::uint32_t>(canvas->GetBits(), canvas->GetBits() + 64 * 64);
  };
  EXPECT_EQ(drawn("300 -20 2147483647 255"), drawn("255 0 255 255"));
}

// A soft glow: a white disc whose alpha falls from the middle, over a
// stripe of colours. Drawn additively it brightens what lies below, never
// darkens it, and leaves the background where its alpha is 0.
TEST_F(AnimationPixels, AnAdditiveAnimationBrightensTheBackground) {
  auto glow = std::make_shared<Kite::MemoryImage>();
  glow->Create(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int d2 = (2 * x - 15) * (2 * x - 15) + (2 * y - 15) * (2 * y - 15);
      const int alpha = std::max(0, 255 - d2 * 255 / 225);
      glow->GetBits()[y * 16 + x] = static_cast<std::uint32_t>(alpha) << 24 | 0xFFC060;
    }
  glow->NoteBitsChanged();
  const std::string white = "      diffuse 255 255 255 255\n";
  auto animation = textured(animation_of(quad("glow", 8, 8, 1, 48, white + "      draw_mode 1\n")), glow);
  auto canvas = canvas_of(Kite::Color(40, 40, 90));
  {
    Kite::Graphics g(canvas.get());
    g.SetColor(Kite::Color(200, 30, 30));
    g.FillRect(0, 24, 64, 16);
  }
  draw_at(*animation, *canvas, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(anim_test::compare_with_golden("additive_glow", *canvas), "");
  const std::uint32_t middle = canvas->GetBits()[32 * 64 + 32];
  EXPECT_EQ(middle >> 16 & 0xFF, 255u);  // red 200 plus the glow's full red saturates
  EXPECT_EQ(canvas->GetBits()[2 * 64 + 2], 0xFF28285Au);  // outside the quad: the background
}

// A quad morphing from a small blue square to a large red one, its vertex
// colours blended channel by channel, half way between its two keys.
TEST_F(AnimationPixels, AMorphHalfWayBetweenItsKeys) {
  auto frame = [](float size, const std::string& color) {
    const std::string s = std::to_string(size), n = std::to_string(-size);
    return "      frame {\n        vertex 0 0 0 0 0 " + color + "\n        vertex " + s + " 0 0 1 0 " + color +
           "\n        vertex 0 " + n + " 0 0 1 " + color + "\n        vertex " + s + " " + n + " 0 1 1 " + color +
           "\n      }\n";
  };
  const std::string morph = "  object {\n    name wave\n    render_mode 1\n    morph {\n" +
                            frame(20, "0xFF2040FF") + frame(56, "0xFFFF4020") +
                            "      frame_keys {\n        key 0 0\n        key 1 1\n      }\n"
                            "      indices 0 1 2 2 1 3\n      center 10 -10 0\n      center 28 -28 0\n"
                            "      controller morph_time {\n        track {\n          key 0 0\n"
                            "          key 1 1\n        }\n      }\n    }\n"
                            "    material {\n      diffuse 255 255 255 255\n      map {\n"
                            "        texture t.png\n      }\n    }\n  }\n";
  auto animation = textured(animation_of(morph), checker(0xFFFFFFFF, 0xFFA0A0A0));
  auto canvas = canvas_of(Kite::Color(0, 0, 0));
  draw_at(*animation, *canvas, 4.5f, 4.5f, 0.5f);
  EXPECT_EQ(anim_test::compare_with_golden("morph_half_way", *canvas), "");
}

// A camera over the 64 × 64 picture, looking from +y at the origin (its own
// −y), z up, moving along its track from the first position to the second in
// one second.
std::string camera_of(const std::string& from, const std::string& to) {
  return "  camera eye {\n    viewport 0 0 64 64\n    fov 0.8\n    fov_aux 0.536\n    near 1\n    far 1000\n"
         "    transformation {\n      position " + from + "\n      position_track {\n        key 0 " + from +
         "\n        key 1 " + to + "\n      }\n    }\n  }\n  camera_track {\n    key 0 eye\n  }\n";
}

// A square of the x-z plane, standing upright before the camera, at depth y.
std::string upright(const std::string& name, float x, float z, float y, float size) {
  auto corner = [&](float cx, float cz, int u, int v) {
    return "      vertex " + std::to_string(cx) + " " + std::to_string(y) + " " + std::to_string(cz) + " " +
           std::to_string(u) + " " + std::to_string(v) + " 0\n";
  };
  return "  object {\n    name " + name + "\n    render_mode 0\n    mesh {\n" + corner(x, z + size, 0, 0) +
         corner(x + size, z + size, 1, 0) + corner(x, z, 0, 1) + corner(x + size, z, 1, 1) +
         "      indices 0 1 2 2 1 3\n    }\n    material {\n      diffuse 255 255 255 255\n      map {\n"
         "        texture t.png\n      }\n    }\n  }\n";
}

// Two squares, the far one larger, seen by a camera half way along its track
// (off to the side and nearer than at its start): in perspective, the near
// square drawn over a corner of the far one.
TEST_F(AnimationPixels, ACameraHalfWayAlongItsTrack) {
  auto animation = textured(animation_of(upright("far", -10, -10, -30, 24) + upright("near", -8, -6, 0, 10) +
                                         camera_of("0 80 0", "16 40 4")),
                            checker(0xFFF0E0A0, 0xFF307040));
  auto canvas = canvas_of(Kite::Color(20, 20, 40));
  draw_at(*animation, *canvas, 0.0f, 0.0f, 0.5f);
  EXPECT_EQ(anim_test::compare_with_golden("camera_half_way", *canvas), "");
}

// A sprite of two frames, each its own image, cut from a larger source
// picture: the sequence shows the second frame after a quarter second.
TEST_F(AnimationPixels, ASpriteShowsTheFrameItsSequencePicks) {
  const std::string sprite = R"(  object {
    name spark
    render_mode 2
    material {
      diffuse 255 255 255 255
      map {
        frame {
          name spark_0.png
          uv 0 0 1 1
          source 8 8
          rect 0 0 8 8
        }
        frame {
          name spark_1.png
          uv 0 0 0.75 1
          offset 2 0
          source 8 8
          rect 0 0 6 8
        }
        controller texture_animation {
          sequence {
            frames 2
            duration 0.25
            start 0
          }
        }
      }
    }
  }
)";
  auto animation = anim_test::read_animation(anim_test::file_of(animation_of(sprite + camera_of("0 40 0", "0 40 0"))));
  Map& map = animation->objects()[0]->material.map;
  map.set_images({checker(0xFFFF8000, 0xFFFFFF00), checker(0xFF00C0FF, 0xFF0040FF)}, "");
  auto first = canvas_of(Kite::Color(0, 0, 0));
  draw_at(*animation, *first, 0.0f, 0.0f, 0.1f);
  auto second = canvas_of(Kite::Color(0, 0, 0));
  draw_at(*animation, *second, 0.0f, 0.0f, 0.3f);
  EXPECT_EQ(anim_test::compare_with_golden("sprite_first_frame", *first), "");
  EXPECT_EQ(anim_test::compare_with_golden("sprite_second_frame", *second), "");
}

// Records every triangle draw with the drawing context's state at the time.
struct DrawCall {
  int triangles;
  Kite::Color color;
  int draw_mode;
  bool wrap_u;
  bool no_culling;
  Kite::Image* texture;
};

class RecordingImage : public Kite::Image {
 public:
  RecordingImage() {
    mWidth = 640;
    mHeight = 480;
  }
  void BltTrianglesTex(Kite::Image* texture, const Kite::TriVertex (*)[3], int count, const Kite::Rect&,
                       const Kite::Color& color, int drawMode, float, float, bool) override {
    const Kite::Graphics& g = *GetGraphics();
    calls.push_back({count, color, drawMode, g.GetWrapU0(), g.GetNoCulling(), texture});
  }
  std::vector<DrawCall> calls;
};

std::string many_triangles(const std::string& name, int count) {
  std::string vertices, indices;
  for (int i = 0; i < 3; ++i) vertices += "      vertex " + std::to_string(i * 10) + " " + std::to_string(-i * 5) + " 0 0 0 0\n";
  for (int i = 0; i < count; ++i) indices += " 0 1 2";
  return "  object {\n    name " + name + "\n    render_mode 0\n    mesh {\n" + vertices + "      indices" + indices +
         "\n    }\n    material {\n      map {\n        texture t.png\n      }\n    }\n  }\n";
}

std::vector<DrawCall> draws(Animation& animation, int draw_mode = -1, int filter = -1,
                            Kite::Color color = Kite::Color(255, 255, 255, 255)) {
  RecordingImage image;
  Kite::Graphics g(&image);
  animation.render(g, corva::math::Matrix4::diagonal(1, 1, 1, 1), 0.0f, color, draw_mode, filter);
  return image.calls;
}

TEST(AnimationDrawing, ChunksOfOneStateShareADrawOnlyWithPowerOfTwoTexturesAndEqualWrapFlags) {
  const std::string two = animation_of(quad("a", 0, 0, 1, 10, "") + quad("b", 20, 0, 1, 10, ""));
  auto animation = textured(two, anim_test::image(256, 256));
  ASSERT_EQ(draws(*animation).size(), 1u);
  EXPECT_EQ(draws(*animation)[0].triangles, 4);
  animation = textured(two, anim_test::image(100, 100));
  EXPECT_EQ(draws(*animation).size(), 2u);
  // Each batch is drawn with its own wrap flags, never those of a later chunk.
  animation = textured(two, anim_test::image(256, 256));
  animation->objects()[1]->material.map.wrap_u = false;
  const auto calls = draws(*animation);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].wrap_u, calls[1].wrap_u);
}

TEST(AnimationDrawing, AChunkOfMoreThanTheBatchHoldsIsDrawnInPieces) {
  auto animation = textured(animation_of(many_triangles("big", 6200)), anim_test::image(256, 256));
  const auto calls = draws(*animation);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].triangles, 5000);
  EXPECT_EQ(calls[1].triangles, 1200);
}

TEST(AnimationDrawing, ColoursAlphasModesAndFilters) {
  const std::string material = "      alpha 0.25\n      diffuse 200 100 50 255\n      draw_mode 2\n      two_sided true\n";
  auto animation = textured(animation_of(quad("a", 0, 0, 1, 10, material) + quad("b", 20, 0, 2, 10, "")),
                            anim_test::image(100, 100));
  const auto calls = draws(*animation, -1, -1, Kite::Color(128, 255, 255, 255));
  ASSERT_EQ(calls.size(), 2u);
  const DrawCall& tinted = calls[1];  // the nearer object goes last
  EXPECT_EQ(tinted.color.red, 100);
  EXPECT_EQ(tinted.color.green, 100);
  EXPECT_EQ(tinted.color.alpha, 63);  // 63.75 truncated
  EXPECT_EQ(tinted.draw_mode, 2);
  EXPECT_TRUE(tinted.no_culling);
  ASSERT_EQ(draws(*animation, -1, 2).size(), 1u);
  EXPECT_EQ(draws(*animation, -1, 2)[0].draw_mode, 2);
  for (const DrawCall& call : draws(*animation, 1)) EXPECT_EQ(call.draw_mode, 1);
  EXPECT_TRUE(draws(*animation, -1, -1, Kite::Color(255, 255, 255, 0)).empty());
}

TEST(AnimationDrawing, TheContextsStateComesBackAndBatchesOffTheImageAreNotDrawn) {
  auto animation = textured(animation_of(quad("a", 0, 0, 1, 10, "      draw_mode 1\n")), anim_test::image(4, 4));
  RecordingImage image;
  Kite::Graphics g(&image);
  g.SetDrawMode(2);
  g.SetNoCulling(false);
  g.SetWrapU0(false);
  g.SetFog(true);
  animation->render_at(g, 0, 0, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
  ASSERT_EQ(image.calls.size(), 1u);
  EXPECT_EQ(image.calls[0].draw_mode, 1);
  EXPECT_EQ(g.GetDrawMode(), 2);
  EXPECT_FALSE(g.GetNoCulling());
  EXPECT_FALSE(g.GetWrapU0());
  EXPECT_TRUE(g.GetFog());
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_EQ(g.GetLinkedTexture(), nullptr);
  animation->render_at(g, 700, 0, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
  animation->render_at(g, 0, -50, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
  EXPECT_EQ(image.calls.size(), 1u);
}

TEST(AnimationDrawing, WithoutA3DDisplayTheUntransformedPathDrawsTheTransformedWay) {
  auto animation = textured(animation_of(quad("a", 0, 0, 1, 10, "")), anim_test::image(4, 4));
  const auto transformed = draws(*animation);
  animation->set_hardware_transform(true);
  const auto untransformed = draws(*animation);
  ASSERT_EQ(untransformed.size(), transformed.size());
  EXPECT_EQ(untransformed[0].triangles, transformed[0].triangles);
  const auto& chunks = animation->get_render_chunks_ut(0.0f, corva::math::Matrix4::identity());
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_FLOAT_EQ(chunks[0]->vertices[1].x, 10.0f);  // object space: no flip, no half pixel
  EXPECT_FLOAT_EQ(chunks[0]->vertices[1].u2, 1.0f);
}

TEST_F(AnimationPixels, APointIsHitWhereTheAnimationShowsOnEveryPath) {
  const auto texture = checker(0xFF0000FF, 0x00000000);
  auto animation = textured(animation_of(quad("a", 0, 0, 1, 8, "")), texture);
  struct Case {
    float x, y;
    bool hit;
  };
  // Cells of the checker: opaque at (0..1, 0..1) of the texture, clear beside.
  const Case cases[] = {{1, 1, true}, {5, 1, false}, {5, 5, true}, {20, 20, false}, {-3, 1, false}};
  for (const bool hardware : {false, true}) {
    animation->set_hardware_transform(hardware);
    for (const Case& c : cases) {
      const std::uint32_t pixel = animation->get_pixel({c.x, c.y}, 0.0f, 1.0f);
      EXPECT_EQ((pixel >> 24) != 0, c.hit) << c.x << ", " << c.y << (hardware ? " hardware" : "");
    }
  }
}

// An instance's box holds its quads whole; what it draws is the part of
// them its texture fills (give or take the filter's blur), found whatever
// the instance's own alpha.
TEST_F(AnimationPixels, AnInstanceDrawsOnThePartOfItsBoxItsOpaqueTexelsFill) {
  auto texture = std::make_shared<Kite::MemoryImage>();
  texture->Create(8, 8);
  std::uint32_t* bits = texture->GetBits();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) bits[y * 8 + x] = x >= 2 && x < 4 && y >= 2 && y < 4 ? 0xFF0000FFu : 0u;
  texture->NoteBitsChanged();
  corva::kite::a3d::AnimationRender render;
  render.set_animation(std::shared_ptr<Animation>(textured(animation_of(quad("a", 0, 0, 1, 8, "")), texture)));
  render.set_position(100, 200);
  render.set_scale(2);
  const corva::math::Rectangle2<float> out = render.out_box();
  ASSERT_EQ(out.right - out.left, 16.0f);
  // Texels 2 and 3 of 8 across the 16 pixels of the quad.
  const int left = static_cast<int>(out.left), top = static_cast<int>(out.top);
  const corva::math::Rectangle2<int> filled(left + 4, top + 4, left + 8, top + 8);
  const corva::math::Rectangle2<int> blurred(left + 2, top + 2, left + 10, top + 10);
  for (const int alpha : {255, 0}) {
    render.set_color(Kite::Color(255, 255, 255, alpha));
    const std::optional<corva::math::Rectangle2<int>> drawn = render.drawn_box();
    ASSERT_TRUE(drawn) << "alpha " << alpha;
    EXPECT_TRUE(corva::math::lies_within(filled, *drawn)) << "alpha " << alpha;
    EXPECT_TRUE(corva::math::lies_within(*drawn, blurred)) << "alpha " << alpha;
  }

  std::fill(bits, bits + 64, 0u);
  texture->NoteBitsChanged();
  EXPECT_EQ(render.drawn_box(), std::nullopt) << "nothing drawn";
}

}  // namespace

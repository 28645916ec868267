// Drawing animations into in-memory images: golden pictures, the draw calls
// that batches make, the drawing context's state, and pixel picking.
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/Object.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/rasteriser/Rasteriser.hpp"

namespace {

using anim_test::Animation;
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

std::string animation_of(const std::string& parts) { return "animation {\n" + parts + "}\n"; }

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

}  // namespace

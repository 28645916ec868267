/*
 * Exercises materials, maps, cameras and animations purely in memory. Textures are swapped by name
 * on one material or across a whole animation, controller colours are turned into integer
 * channels, and a camera derives its matrices from viewport, field of view and depth range. The
 * map tests cover which image is current and what a copy shares with its source.
 */
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/Camera.hpp"
#include "animation/Material.hpp"
#include "animation/Object.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureSequence.hpp"

namespace {

using anim_test::Animation;
using corva::kite::a3d::Camera;
using corva::kite::a3d::Map;
using corva::kite::a3d::Material;
using corva::kite::a3d::Object;
using corva::kite::a3d::RgbaF;
using corva::math::Matrix4;
using Vector3 = corva::math::Vector3<float>;

TEST(ObjectModel, TexturesAreReplacedByNameWithoutCaseOrExtension) {
  Material material;
  material.map.texture_name = "Wood.PNG";
  const auto replacement = anim_test::image(4, 4);
  // An extension that is given must match, apart from case: wood.jpg is refused for Wood.PNG. Only
  // a name without extension, like WOOD below, matches whatever the extension.
  EXPECT_FALSE(material.set_texture("wood.jpg", replacement));
  EXPECT_TRUE(material.set_texture("WOOD", replacement));
  EXPECT_EQ(material.map.image(), replacement);
  EXPECT_TRUE(material.set_texture("wood.png", replacement));
  // A sequence is never replaced, even by its own name.
  material.map.frames.resize(2);
  EXPECT_FALSE(material.set_texture("wood.png", anim_test::image(1, 1)));
}

TEST(ObjectModel, AnAnimationReplacesEveryMaterialOfTheName) {
  Animation animation;
  for (const char* name : {"sand.png", "sea.png", "sand.tga"}) {
    animation.objects().push_back(std::make_shared<Object>());
    animation.objects().back()->material.map.texture_name = name;
  }
  const auto replacement = anim_test::image(2, 2);
  // The result is true when at least one material matched; here both sand.png and sand.tga do.
  EXPECT_TRUE(animation.set_texture("sand", replacement));
  EXPECT_EQ(animation.objects()[0]->material.map.image(), replacement);
  EXPECT_EQ(animation.objects()[1]->material.map.image(), nullptr);
  EXPECT_EQ(animation.objects()[2]->material.map.image(), replacement);
  EXPECT_FALSE(animation.set_texture("rock", replacement));
}

TEST(ObjectModel, ColoursFromControllersAreOpaqueBytes) {
  Material material;
  material.set_diffuse_color({1.0f, 0.5f, 0.0f, 0.2f});
  // 0.5 * 255 = 127.5 is rounded to 128, and the alpha of 0.2 is ignored in favour of 255.
  EXPECT_EQ(material.diffuse_color, Kite::Color(255, 128, 0, 255));
  // Out of every range: saturated, never undefined.
  material.set_diffuse_color({1e30f, -1e30f, std::nanf(""), 1.0f});
  // The channels are wider than a byte, so a huge input stops at the largest 32-bit integer and
  // not at 255. Not-a-number becomes 0.
  EXPECT_EQ(material.diffuse_color.red, 2147483647);
  EXPECT_EQ(material.diffuse_color.blue, 0);
}

TEST(ObjectModel, ACameraWithoutPlacementLooksAlongMinusYWithZUp) {
  Camera camera;
  camera.viewport[2] = 1024;
  camera.viewport[3] = 768;
  camera.set_fov(1.0f);
  // Setting the field of view also sets this second value, to 0.67 times the first.
  EXPECT_FLOAT_EQ(camera.fov_aux, 0.67f);
  camera.z_near = 1;
  camera.z_far = 100;
  camera.update(0.0f);
  // A point ahead (−y) comes out at positive view depth; up (+z) at positive y.
  const Vector3 ahead = camera.view.transform_point({0, -5, 0});
  const Vector3 up = camera.view.transform_point({0, 0, 1});
  EXPECT_NEAR(ahead.z, 5, 1e-5f);
  EXPECT_NEAR(up.y, 1, 1e-5f);
  // The vertical scale is the horizontal one times the aspect ratio, 1024 / 768 = 1.3333334.
  EXPECT_FLOAT_EQ(camera.projection.at(1, 1), camera.projection.at(0, 0) * 1.3333334f);
  // The factors stand in the order a point passes through them: view, projection, viewport. Matrix
  // products do not commute, so the order matters.
  EXPECT_EQ(camera.combined, camera.view * camera.projection * Matrix4::viewport(0, 0, 1024, 768, 0, 1));
}

TEST(ObjectModel, ACopiedMapSharesImagesAndClonesControllers) {
  Map map;
  map.frames.resize(2);
  map.set_images({anim_test::image(1, 1), anim_test::image(2, 2)}, "data/");
  corva::RefPtr<corva::g::Controller> texture(new corva::kite::a3d::TextureAnimationController());
  map.add_controller(texture);
  const Map copy(map);
  EXPECT_EQ(copy.images(), map.images());
  EXPECT_EQ(copy.image(), map.images()[0]);
  EXPECT_EQ(copy.directory(), "data/");
  ASSERT_EQ(copy.controllers().size(), 1u);
  // The copy must hold a controller object of its own, not a second reference to the one added
  // above.
  EXPECT_NE(copy.controllers()[0].get(), texture.get());
}

TEST(ObjectModel, AFrameWithoutImageKeepsTheCurrentOne) {
  Map map;
  map.set_images({anim_test::image(1, 1)}, "");
  map.set_frame(5);
  // The index is stored even though only one image exists, so the frame index is not always a
  // valid index into images().
  EXPECT_EQ(map.frame_index(), 5);
  EXPECT_EQ(map.image(), map.images()[0]);
}

}  // namespace

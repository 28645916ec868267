// Characters, birds and boats walk and fly both ways: the scene draws their
// cut-out figures mirrored. The 3-D path culls the back of a one-sided face,
// which a mirrored placement turns towards the viewer, so every face of the
// generated figures is two-sided, or a customer walking left is not drawn
// there at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "animation/Animation.hpp"
#include "animation/Object.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "content_test_support.hpp"
#include "engine/PakInterface.hpp"

namespace {

namespace fs = std::filesystem;

TEST(MirroredFiguresContent, EveryFaceOfTheGeneratedAnimationsIsTwoSided) {
  // The files are read through the archives' interface, as the game reads
  // them; an application of an earlier test in the process took its own.
  Kite::PakInterface archives;
  int animations = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GENERATED_CONTENT_DIR) / "data")) {
    if (entry.path().extension() != ".a3d") continue;
    content_test::PictureLoader loader;
    const auto animation =
        corva::kite::a3d::load_animation(entry.path().string(), corva::kite::a3d::report_to_log, loader);
    ASSERT_NE(animation, nullptr) << entry.path();
    ++animations;
    for (const auto& object : animation->objects())
      EXPECT_TRUE(object->material.two_sided) << entry.path() << ": " << object->name;
  }
  EXPECT_GT(animations, 100) << "the customers come as cut-out figures";
}

}  // namespace

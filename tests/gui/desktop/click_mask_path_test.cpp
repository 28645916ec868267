// Where a building's click mask is looked for, next to its animation.

#include <gtest/gtest.h>

#include <string>

#include "gui/desktop/click_mask_path.hpp"

namespace {

using corva::tidewell::gui::click_mask_path;

struct Case {
  const char* animation;
  const char* mask;
};

TEST(ClickMaskPath, GoesBeforeTheLastDotOfTheFileName) {
  const Case cases[] = {
      {"a/b/tent.a3d", "a/b/tent-mask.a3d"},
      {"a/b.c/tent.old.a3d", "a/b.c/tent.old-mask.a3d"},
      {"Gui\\Buildings\\bar-0.a3d", "Gui\\Buildings\\bar-0-mask.a3d"},
      {"tent.a3d", "tent-mask.a3d"},
      {"a/b.c/tent", "a/b.c/tent-mask"},
      {"a/b/.a3d", "a/b/-mask.a3d"},
      {"", "-mask"},
  };
  for (const Case& c : cases) EXPECT_EQ(click_mask_path(c.animation), c.mask) << c.animation;
}

// Nothing caps the length: a path far past the old 260-character buffer
// keeps every character.
TEST(ClickMaskPath, AnyLengthIsKeptWhole) {
  const std::string folder(600, 'f');
  const std::string animation = folder + "/" + std::string(300, 'n') + ".a3d";
  const std::string mask = click_mask_path(animation);
  EXPECT_EQ(mask.size(), animation.size() + 5);
  EXPECT_EQ(mask, folder + "/" + std::string(300, 'n') + "-mask.a3d");
}

}  // namespace

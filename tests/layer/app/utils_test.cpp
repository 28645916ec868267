// Small utilities of the application layer: path pieces, random values
// between bounds, fitting sizes, version texts, and copying the screen into
// an image.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <stdexcept>
#include <string>

#include "corva/kite/utils/screen_capture.hpp"
#include "corva/kite/utils/utils.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "layer/app/app_test_support.hpp"
#include "platform/crt_random.hpp"

namespace {

using corva::math::Dimensions2;
using corva::math::Vector2;
using namespace corva::kite;

TEST(PathPiecesTest, FolderFileAndBaseName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* file;
    const char* base;
  };
  // The folder keeps its closing separator, so folder and file name put together give the path
  // again. Either slash separates, a dot inside a folder name is no extension, and only the last
  // extension is cut: "c.tar.gz" gives "c.tar".
  const Case cases[] = {
      {"a\\b\\c.png", "a\\b\\", "c.png", "c"},
      {"a/b.c/d", "a/b.c/", "d", "d"},
      {"a\\b/c.tar.gz", "a\\b/", "c.tar.gz", "c.tar"},
      {"name", "", "name", "name"},
      {"dir/", "dir/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path_folder(c.path), c.folder) << c.path;
    EXPECT_EQ(path_file_name(c.path), c.file) << c.path;
    EXPECT_EQ(path_base_name(c.path), c.base) << c.path;
  }
}

TEST(RandomBetweenTest, HundredthStepsFromTheLowerToTheUpperBound) {
  // A fixed seed makes the 20000 draws the same in each run.
  platform::crt_srand(1);
  std::set<int> hundredths;
  for (int draw = 0; draw < 20000; ++draw) {
    const float value = random_between(2.0f, 3.0f);
    ASSERT_GE(value, 2.0f);
    ASSERT_LE(value, 3.0f);
    const float scaled = (value - 2.0f) * 100.0f;
    const int step = static_cast<int>(scaled + 0.5f);
    // The tolerance allows for float rounding, since values such as 2.37 have no exact binary
    // form.
    ASSERT_NEAR(scaled, static_cast<float>(step), 1e-3f);
    hundredths.insert(step);
  }
  // Steps 0 to 100 make 101 values, so both bounds can be drawn.
  EXPECT_EQ(hundredths.size(), 101u);
  // With the bounds reversed the first one comes back, and no value is drawn below it.
  EXPECT_EQ(random_between(3.0f, 2.0f), 3.0f);
  EXPECT_EQ(random_between(2.0f, 2.0f), 2.0f);
}

TEST(FitSizeTest, ScalesIntoTheBoxAndCentres) {
  struct Case {
    Dimensions2<int> box, item, size;
    Vector2<int> offset;
  };
  // The smaller of the two ratios scales the item, up or down. For 400x200 in 100x100 that is
  // 0.25, giving 100x50 with half of the spare 50 above it. For 2x2 in 7x4 it is 2, giving 4x4,
  // and the spare 3 halves to 1 in whole numbers.
  const Case cases[] = {
      {{100, 100}, {400, 200}, {100, 50}, {0, 25}},
      {{100, 100}, {20, 40}, {50, 100}, {25, 0}},
      {{10, 10}, {3, 3}, {10, 10}, {0, 0}},
      {{7, 4}, {2, 2}, {4, 4}, {1, 0}},
      // An empty item has no factor and keeps its size.
      {{10, 10}, {0, 0}, {0, 0}, {5, 5}},
  };
  for (const Case& c : cases) {
    Dimensions2<int> item = c.item;
    // Starts from a value no case expects, so an offset left unwritten would be noticed.
    Vector2<int> offset{-1, -1};
    fit_size(c.box, item, offset);
    EXPECT_EQ(item, c.size) << c.item.width << "x" << c.item.height;
    EXPECT_EQ(offset.x, c.offset.x);
    EXPECT_EQ(offset.y, c.offset.y);
  }
  Dimensions2<float> item{3.0f, 1.0f};
  Vector2<float> offset;
  // The float form keeps the fractions: the factor 10/3 gives a height of 3.33, which is not
  // rounded.
  fit_size_f({10.0f, 10.0f}, item, offset);
  EXPECT_FLOAT_EQ(item.width, 10.0f);
  EXPECT_FLOAT_EQ(item.height, 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(offset.x, 0.0f);
  EXPECT_FLOAT_EQ(offset.y, (10.0f - 10.0f / 3.0f) / 2.0f);
}

TEST(VersionTextsTest, ProductBuildAndUnstampedRevision) {
  EXPECT_STREQ(product_version(), "1.0.0.20");
  EXPECT_STREQ(build_version(), "1228");
  EXPECT_STREQ(revision_stamp(), "corvalen07_revision____________");
  // The 19 characters of the name are filled up with 12 underscores to a fixed length of 31.
  EXPECT_EQ(std::string(revision_stamp()).size(), 31u);
}

// A widget that fills itself with one colour.
class FillWidget : public Kite::Widget {
 public:
  void Draw(Kite::Graphics* g) override {
    g->SetColor(Kite::Color(255, 0, 0));
    // Fills from its own origin; the caller's graphics carry the widget's position.
    g->FillRect(0, 0, width, height);
  }
};

class CaptureTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, the world ahead of the application, so Init() already
  // finds the temporary folders and the dummy drivers.
  CaptureTest() { app.Init(); }
  app_test::AppWorld world;
  app_test::LayerApp app{world.folder.path()};
};

TEST_F(CaptureTest, AnImageOfAnotherSizeIsRefusedUntouched) {
  Kite::MemoryImage target(&app);
  // One row short is enough to be refused, and the first pixel must still be 0 after the
  // exception.
  target.Create(app.logicalWidth, app.logicalHeight - 1);
  EXPECT_THROW(capture_screen(target), std::runtime_error);
  EXPECT_EQ(target.GetBits()[0], 0u);
}

TEST_F(CaptureTest, TheDrawingSurfaceIsCopiedAndGivenBack) {
  Kite::DDInterface& display = *app.displayInterface;
  ASSERT_NE(display.mDrawSurface, nullptr);
  // Kept for comparison: the capture must leave the display with the very same surface.
  platform::IDirectDrawSurface* surface = display.mDrawSurface;
  {
    Kite::Graphics screen(app.widgetManager->screenImage);
    // A single blue pixel at column 3 of row 4, found again in the copy at index 4 * width + 3.
    screen.SetColor(Kite::Color(0, 0, 255));
    screen.FillRect(3, 4, 1, 1);
  }
  Kite::MemoryImage target(&app);
  target.Create(app.logicalWidth, app.logicalHeight);
  capture_screen(target);
  EXPECT_EQ(display.mDrawSurface, surface);
  // The display keeps its own pixel format: compare the high bits of each channel.
  EXPECT_EQ(target.GetBits()[4 * app.logicalWidth + 3] & 0xF0F0F0, 0x0000F0u);
  EXPECT_EQ(target.GetBits()[0] & 0xF0F0F0, 0u);
}

TEST_F(CaptureTest, WithoutADrawingSurfaceTheVisibleWidgetsAreDrawn) {
  // These widgets live on the stack, so they must be removed from the manager before the end: the
  // shut-down deletes the widgets it still finds there.
  FillWidget shown;
  shown.Resize(1, 2, 2, 1);
  FillWidget hidden;
  hidden.Resize(0, 0, 1, 1);
  hidden.visible = false;
  app.widgetManager->AddWidget(&shown);
  app.widgetManager->AddWidget(&hidden);
  Kite::DDInterface& display = *app.displayInterface;
  // Taking the surface away forces the other path, in which the widgets are drawn into the image;
  // it is put back before the application shuts down.
  platform::IDirectDrawSurface* surface = std::exchange(display.mDrawSurface, nullptr);
  Kite::MemoryImage target(&app);
  target.Create(app.logicalWidth, app.logicalHeight);
  capture_screen(target);
  display.mDrawSurface = surface;
  app.widgetManager->RemoveWidget(&shown);
  app.widgetManager->RemoveWidget(&hidden);
  const std::uint32_t* bits = target.GetBits();
  // The shown widget covers two pixels, columns 1 and 2 of row 2. The hidden one would have
  // coloured pixel 0, which stays empty.
  EXPECT_EQ(bits[2 * app.logicalWidth + 1] & 0xF0F0F0, 0xF00000u);
  EXPECT_EQ(bits[2 * app.logicalWidth + 2] & 0xF0F0F0, 0xF00000u);
  EXPECT_EQ(bits[0], 0u);
}

}  // namespace

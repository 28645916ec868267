// Spots: the base rectangle and its hooks, the cached one-line string spot
// and the image spot with tint, scale, centring and mirror.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "display/display_test_support.hpp"
#include "engine/Graphics.hpp"

namespace {

using namespace corva::kite;
using corva::math::Dimensions2;
using corva::math::Point2;
using corva::math::Rectangle2;
using display_test::Argb;
using display_test::SlotCall;
using Journal = std::vector<std::string>;

// Writes the names of the hooks it receives into a journal held by reference, so the journal must
// outlive the spot and the order of calls can be compared as one list.
class Spot : public BasicSpot {
 public:
  explicit Spot(Journal& journal) : journal_(journal) {}
  void on_draw(Kite::Graphics*) override { journal_.push_back("draw"); }
  // The comma operator appends the name first and then yields true, the value the test expects
  // back from update().
  bool on_update(float) override { return journal_.push_back("update"), true; }
  void on_moved() override { journal_.push_back("moved"); }
  void on_resized() override { journal_.push_back("resized"); }

 private:
  Journal& journal_;
};

// The drawing calls that reach the destination, without the bracketing ones.
std::vector<SlotCall> Draws(display_test::RecordingImage& image) {
  std::vector<SlotCall> draws;
  for (const SlotCall& call : image.calls) {
    if (call.slot != "begin_draw" && call.slot != "end_draw") draws.push_back(call);
  }
  // Emptying the recorded calls makes the next use return just what was drawn in between.
  image.calls.clear();
  return draws;
}

// The graphics object is built on the target, so the target has to stay declared before it.
class Spots : public display_test::DisplayTest {
 protected:
  display_test::RecordingImage target{200, 200};
  Kite::Graphics g{&target};
  display_test::TestFont font;
};

// Setting the position reports a move even when it stays at (0, 0), while setting equal dimensions
// reports nothing. set_rect() compares both parts: the first call moves and resizes, the repeated
// one is silent, and the third changes only the right edge, so it only resizes. A hidden spot
// skips on_draw() but still updates.
TEST_F(Spots, HooksFollowRealChangesExceptMoving) {
  Journal journal;
  Spot spot(journal);
  spot.set_position({0, 0});
  spot.set_dimensions({0, 0});
  spot.set_dimensions({5, 6});
  spot.set_rect(Rectangle2<int>(1, 2, 7, 9));
  spot.set_rect(Rectangle2<int>(1, 2, 7, 9));
  spot.set_rect(Rectangle2<int>(1, 2, 8, 9));
  spot.hide();
  spot.draw(&g);
  EXPECT_TRUE(spot.update(0.1f));
  spot.set_visible(true);
  spot.draw(&g);
  EXPECT_EQ(journal, (Journal{"moved", "resized", "moved", "resized", "resized", "update", "draw"}));
  EXPECT_EQ(spot.position(), Point2<int>(1, 2));
  // The rectangle is given by its edges, not by its size: 8 - 1 = 7 wide and 9 - 2 = 7 high.
  EXPECT_EQ(spot.dimensions(), Dimensions2<int>(7, 7));
}

TEST_F(Spots, StringSpotMeasuresWithAMarginAndCropsToItsWidth) {
  StringSpot spot;
  EXPECT_EQ(spot.text_dimensions(), Dimensions2<int>(0, 0));
  spot.set_text(L"abc");
  EXPECT_EQ(spot.text_dimensions(), Dimensions2<int>(0, 0));  // no font yet
  spot.set_font(&font);
  // Three letters of 6 pixels and a margin of 10 on both sides make 38; the height is the font's
  // 11.
  EXPECT_EQ(spot.text_dimensions(), Dimensions2<int>(38, 11));

  spot.set_position({50, 60});
  // Narrower than the 38 pixel cache, so drawing has to crop it to 30.
  spot.set_dimensions({30, 11});
  spot.draw(&g);
  // From here the position is the middle of the spot: 50 - 30 / 2 = 35. The 8 surplus pixels are
  // split in two, which moves the source rectangle's left edge to 4.
  spot.center_on_position();
  spot.draw(&g);
  const std::vector<SlotCall> draws = Draws(target);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].arguments, " 50 60 (0, 0, 30, 11) #ffffffff 0");
  // Centred, the cache loses its margins evenly: the text's middle stays at 50.
  EXPECT_EQ(draws[1].arguments, " 35 60 (4, 0, 30, 11) #ffffffff 0");
  // The text went into the cache once, at the margin and on the baseline.
  EXPECT_EQ(font.drawn, (std::vector<display_test::TestFont::Drawn>{{L"abc", 10, 8, Argb(255, 0, 0, 0)}}));
}

// The number of strings the font has drawn tells how often the cache was built, since drawing the
// spot from its cache does not touch the font.
TEST_F(Spots, StringSpotRebuildsItsCacheOnEveryColourButNotOnRepeatedTextOrFont) {
  StringSpot spot;
  spot.set_font(&font);
  spot.set_text(L"ab");
  spot.set_dimensions({100, 20});
  spot.draw(&g);
  spot.set_text(L"ab");
  spot.set_font(&font);
  spot.set_rotation(0.0f);
  spot.draw(&g);
  EXPECT_EQ(font.drawn.size(), 1u);
  // Even the same colour discards the cache, unlike the same text or font above.
  spot.set_color(spot.color());
  spot.draw(&g);
  EXPECT_EQ(font.drawn.size(), 2u);
  // Rotation is applied when the cache is copied to the target, so it changes the drawing call and
  // leaves the text alone.
  spot.set_rotation(1.0f);
  spot.draw(&g);
  EXPECT_EQ(font.drawn.size(), 2u);
  EXPECT_EQ(Draws(target).back().slot, "BltRotated");
}

TEST_F(Spots, EmptyStringSpotDrawsNothing) {
  StringSpot spot;
  spot.set_dimensions({100, 20});
  spot.draw(&g);
  spot.set_text(L"x");
  spot.draw(&g);  // still no font
  EXPECT_TRUE(Draws(target).empty());
}

// Follows one 100 x 60 image through the drawing paths. The spot's 80 x 200 size limits the source
// to 80 x 60, as the image is narrower than neither 80 nor taller than 60.
TEST_F(Spots, ImageSpotPlacesCropsScalesAndTints) {
  auto image = display_test::MakeImage(100, 60, Argb(255, 1, 2, 3));
  ImageSpot spot;
  spot.draw(&g);
  EXPECT_TRUE(Draws(target).empty());
  spot.set_image(image.get());
  EXPECT_EQ(spot.image_dimensions(), Dimensions2<int>(100, 60));
  spot.set_position({10, 20});
  spot.set_dimensions({80, 200});
  spot.draw(&g);
  // The half-size image of 50 x 30 is placed around the middle of the full one: 10 + (100 - 50) /
  // 2 = 35 and 20 + (60 - 30) / 2 = 35.
  spot.set_scale(0.5f);
  spot.draw(&g);
  spot.set_scale(1.0f);
  // Centring is within the spot's rectangle and may pass its edge: x is 10 + (80 - 100) / 2 = 0
  // and y is 20 + (200 - 60) / 2 = 90.
  spot.set_centered(true);
  spot.set_mirrored(true);
  spot.draw(&g);
  std::vector<SlotCall> draws = Draws(target);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].slot, "Blt");
  EXPECT_EQ(draws[0].arguments, " 10 20 (0, 0, 80, 60) #ffffffff 0");
  EXPECT_EQ(draws[1].slot, "StretchBlt");
  EXPECT_EQ(draws[1].arguments.substr(0, 38), " (35, 35, 50, 30) (0, 0, 80, 60) (0, 0");
  EXPECT_EQ(draws[2].slot, "BltMirror");
  EXPECT_EQ(draws[2].arguments.substr(0, 8), " 0 90 (0");

  // A tint other than white is applied with colorizing and then taken back.
  g.SetColor(Kite::Color(9, 9, 9, 9));
  spot.set_mirrored(false);
  spot.set_color(Kite::Color(255, 0, 0, 128));
  spot.draw(&g);
  draws = Draws(target);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].arguments.find("#80ff0000"), std::string::npos) << draws[0].arguments;
  EXPECT_EQ(g.GetColor().ToARGB(), Kite::Color(9, 9, 9, 9).ToARGB());
  EXPECT_FALSE(g.GetColorizeImages());
}

// Without a rectangle of its own the spot reports the whole image, and clearing returns to that.
// Nothing is drawn here, so only the reported value is pinned.
TEST_F(Spots, ImageSpotSourceRectangleIsOnlyRecorded) {
  auto image = display_test::MakeImage(4, 3, Argb(255, 1, 2, 3));
  ImageSpot spot;
  spot.set_image(image.get());
  EXPECT_EQ(display_test::Text(spot.source_rect()), "(0, 0, 4, 3)");
  spot.set_source_rect(Kite::Rect(1, 1, 2, 2));
  EXPECT_EQ(display_test::Text(spot.source_rect()), "(1, 1, 2, 2)");
  spot.clear_source_rect();
  EXPECT_EQ(display_test::Text(spot.source_rect()), "(0, 0, 4, 3)");
}

TEST_F(Spots, ImageSpotKeepsASharedImageAlive) {
  std::weak_ptr<Kite::Image> watch;
  ImageSpot spot;
  {
    std::shared_ptr<Kite::Image> shared(display_test::MakeImage(2, 2, 0).release());
    watch = shared;
    spot.set_image(shared);
  }
  EXPECT_FALSE(watch.expired());
  // The cast selects the raw pointer form, which must also let go of the shared image set before
  // it.
  spot.set_image(static_cast<Kite::Image*>(nullptr));
  EXPECT_TRUE(watch.expired());
}

}  // namespace

// Statics: one-line and multi-line texts and images from the skin, the
// gradual appearance of a static text, and custom drawing controls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/StaticImage.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StaticText.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

class Statics : public ToolkitTest {
 protected:
  display_test::TestFont font;
};

// The text comes from the group itself, the font from the id in its "font" subgroup, and a colour
// of three numbers gets an alpha of 255.
TEST_F(Statics, StaticStringReadsTheSkinAndKeepsItsTextSize) {
  host.language.texts["root/title"] = L"Beach";
  host.language.set("root/title/font", "id", "big");
  host.language.fonts["big"] = &font;
  host.language.set("root/title", "color", "1 2 3");
  StaticString title("root/title");
  EXPECT_EQ(title.font(), &font);
  EXPECT_EQ(title.spot().text(), L"Beach");
  EXPECT_EQ(title.spot().color().ToARGB(), Kite::Color(1, 2, 3, 255).ToARGB());
  // Resizing the control leaves the spot at the size of its text: 5 letters of 6 pixels plus two
  // margins of 10 give 50.
  title.set_dimensions({200, 50});
  EXPECT_EQ(title.spot().dimensions(), title.text_dimensions());
  EXPECT_EQ(title.text_dimensions(), Control::Dimensions(50, 11));
  // The spot's position becomes the middle of the control's width, 200 / 2 = 100, and the spot
  // draws itself around that point.
  title.center_text();
  EXPECT_EQ(title.spot().position(), corva::math::Point2<int>(100, 0));
  EXPECT_TRUE(title.spot().is_centered());
}

TEST_F(Statics, StaticStringWithoutItsFontIsBuiltAndDrawsNothing) {
  host.language.texts["root/title"] = L"Beach";
  StaticString title("root/title");  // the font lookup raises; the error is swallowed
  EXPECT_EQ(title.font(), nullptr);
  auto canvas = display_test::MakeImage(10, 10, 0);
  Kite::Graphics g(canvas.get());
  title.on_draw(g);
  EXPECT_EQ(display_test::Pixels(*canvas), std::vector<std::uint32_t>(100, 0));
}

TEST_F(Statics, StaticImageLoadsByPathOrResourceAndOnlyForANewPath) {
  auto resource = display_test::MakeImage(3, 2, Argb(255, 9, 9, 9));
  // This group has no "path" property, so the image is found as a resource under the group's own
  // name.
  host.language.images["root/icon"] = resource.get();
  StaticImage icon("root/icon");
  EXPECT_EQ(icon.image(), resource.get());

  std::shared_ptr<Kite::Image> file(display_test::MakeImage(4, 4, Argb(255, 1, 1, 1)).release());
  host.language.set("root/other", "path", "other.png");
  host.language.files["data/other.png"] = file;
  icon.set_path("root/other");
  EXPECT_EQ(icon.image(), file.get());
  // With the file gone from the skin, a second load of the same path could not find it, so keeping
  // the image proves that an unchanged path is not loaded again.
  host.language.files.clear();
  icon.set_path("root/other");
  EXPECT_EQ(icon.image(), file.get());

  icon.set_dimensions({7, 7});
  // Removing the image keeps the 7 x 7 size; only a real image gives the control and its spot its
  // own dimensions.
  icon.set_image(static_cast<Kite::Image*>(nullptr));
  EXPECT_EQ(icon.dimensions(), Control::Dimensions(7, 7));
  icon.set_image(resource.get());
  EXPECT_EQ(icon.dimensions(), Control::Dimensions(3, 2));
  EXPECT_EQ(icon.spot().dimensions(), icon.dimensions());
}

TEST_F(Statics, StaticTextReadsTheSkinAndAppearsStepByStep) {
  host.language.texts["root/story"] = L"abcdefghij";
  host.language.set("root/story", "dimensions", "100 30");
  host.language.set("root/story/font", "id", "body");
  host.language.fonts["body"] = &font;
  StaticText story("root/story");
  EXPECT_EQ(story.dimensions(), Control::Dimensions(100, 30));
  EXPECT_EQ(story.spot().font(), &font);
  EXPECT_FALSE(story.is_complete());  // nothing counted until an appearance runs

  // Two characters appear per 0.1 seconds. In 0.25 seconds two whole steps pass, which shows 4;
  // another second is more than enough for the remaining 6.
  story.set_appearance(2, 0.1f);
  EXPECT_EQ(story.shown_count(), 0);
  story.update_appearance(0.25f);
  EXPECT_EQ(story.shown_count(), 4);
  EXPECT_FALSE(story.is_complete());
  story.update_appearance(1.0f);
  EXPECT_TRUE(story.is_complete());
  story.set_text(L"xyz");  // restarts
  EXPECT_EQ(story.shown_count(), 0);
  story.show_all();
  EXPECT_TRUE(story.is_complete());

  story.set_text(L"Hello world");
  // At 40 pixels the 66 pixel text breaks into two words of 30 pixels each. Fitting narrows the
  // control to 30 and raises it to 23: 11 for the first line and 12 more for the second.
  story.set_dimensions({40, 5});
  story.fit_to_text();
  EXPECT_EQ(story.dimensions(), Control::Dimensions(30, 23));
}

// The control is drawn once before it has a function, which must be harmless. The point (5, 5)
// lies within its 10 x 10 area, yet the widget manager finds nothing there, so the mouse passes
// through.
TEST_F(Statics, FakeDrawingControlDrawsItsFunctionAndNeverTakesTheMouse) {
  FakeDrawingControl fake;
  fake.set_dimensions({10, 10});
  manager().AddWidget(&fake.widget());
  DrawScreen();
  int local_x = 0;
  int local_y = 0;
  EXPECT_EQ(manager().GetWidgetAt(5, 5, &local_x, &local_y), nullptr);
  int draws = 0;
  fake.set_draw_function([&](Kite::Graphics*) { ++draws; });
  DrawScreen();
  EXPECT_EQ(draws, 1);
}

}  // namespace

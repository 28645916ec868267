// Skinned slide bars (values in whole percent, the change callback through the
// shared listener) and image check buttons (the picture of each checked and
// button state, toggling by click), with their drawing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/Slidebar.hpp"
#include "engine/Graphics.hpp"
#include "toolkit/skinned_widget_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

class SlideBars : public SkinnedWidgetsTest {
 protected:
  // The skin gets a thumb and no track. Bars built from it are 100 by 10 at (20, 40).
  SlideBars() {
    host.language.images["ui/volume/thumb"] = thumb.get();
    host.language.set("ui/volume", "position", "20 40");
    host.language.set("ui/volume", "dimensions", "100 10");
  }

  // Three 8-pixel pieces: left end, middle, right end.
  std::unique_ptr<Kite::MemoryImage> track = display_test::MakeImage(
      24, 4, std::vector<std::uint32_t>(96, Argb(255, 0, 120, 200)));
  std::unique_ptr<Kite::MemoryImage> thumb = display_test::MakeImage(10, 10, Argb(255, 250, 200, 0));
};

TEST_F(SlideBars, PercentValuesTruncateAndReadBackAsSet) {
  Slidebar bar(container(), "ui/volume");
  bar.SetValue(0.999);
  EXPECT_EQ(bar.value_percent(), 99);
  bar.set_value_percent(50);
  EXPECT_EQ(bar.value, 0.5);
  // Every whole percent must survive the trip through the fraction. In double arithmetic 29 /
  // 100.0 * 100 comes out just below 29, so truncation alone would read 28 back.
  for (int percent = 0; percent <= 100; ++percent) {
    bar.set_value_percent(percent);
    EXPECT_EQ(bar.value_percent(), percent);
  }
}

TEST_F(SlideBars, TheCallbackGetsTheValueInPercentWhenTheUserMovesTheSlider) {
  Slidebar bar(container(), "ui/volume");
  EXPECT_EQ(bar.GetRect(), Kite::Rect(20, 40, 100, 10));
  std::vector<int> changes;
  bar.set_on_change([&](int percent) { changes.push_back(percent); });
  bar.set_value_percent(50);
  EXPECT_TRUE(changes.empty()) << "setting the value is not the user's move";
  // At 50 the 10-wide thumb starts 45 into the bar, so x 70 is its middle. The click reports 50
  // although the value does not change.
  WidgetClick(20 + 45 + 5, 45);  // on the thumb, which stays put
  EXPECT_EQ(changes, std::vector<int>{50});
  // 25 of the bar's 100 pixels from its left edge make 25 percent.
  WidgetClick(20 + 25, 45);  // on the track: the slider jumps there
  EXPECT_EQ(changes, (std::vector<int>{50, 25}));
}

TEST_F(SlideBars, ASkinWithoutThumbFailsAndOneWithoutTrackIsAllowed) {
  host.language.images.erase("ui/volume/thumb");
  EXPECT_THAT(FailureOf([&] { Slidebar bar(container(), "ui/volume"); }),
              testing::HasSubstr("Image resource not found: ui/volume/thumb"));
  // A constructor that throws must leave no half-built widget among the container's children.
  EXPECT_TRUE(container().children.empty());
  host.language.images["ui/volume/thumb"] = thumb.get();
  Slidebar bar(container(), "ui/volume");
  EXPECT_EQ(bar.trackImage, nullptr);
  EXPECT_EQ(bar.thumbImage, thumb.get());
}

TEST_F(SlideBars, TwoBarsTellTheirOwnCallbacks) {
  Slidebar skinned(container(), "ui/volume");
  Slidebar plain(container(), track.get(), thumb.get());
  plain.Resize(20, 80, 100, 10);
  int skinned_calls = 0;
  int plain_value = -1;
  skinned.set_on_change([&](int) { ++skinned_calls; });
  plain.set_on_change([&](int percent) { plain_value = percent; });
  // This is 90 pixels into the lower bar, which spans y 80 to 90; the upper one ends at y 50 and
  // is not touched.
  WidgetClick(20 + 90, 85);
  EXPECT_EQ(plain_value, 90);
  EXPECT_EQ(skinned_calls, 0);
  EXPECT_EQ(plain.id, skinned.id + 1);
}

class CheckButtons : public SkinnedWidgetsTest {
 protected:
  CheckButtons() {
    // The order must match ImageCheckButton::Look, because look() uses the enum value as the index
    // into images.
    const char* looks[] = {"normal",         "active",         "selected",         "disabled",
                           "checked-normal", "checked-active", "checked-selected", "checked-disabled"};
    for (int i = 0; i < 8; ++i) {
      // Each look gets its own plain colour, from (30, 255, 40) to (240, 45, 40), so a single
      // pixel tells which picture was drawn.
      images.push_back(display_test::MakeImage(12, 12, Argb(255, 30 * (i + 1), 255 - 30 * i, 40)));
      host.language.images[std::string("ui/full/") + looks[i]] = images.back().get();
    }
  }

  Kite::Image* look(ImageCheckButton::Look look) { return images[static_cast<std::size_t>(look)].get(); }
  // A button of the skin at (x, 10).
  std::unique_ptr<ImageCheckButton> Make(int x = 10) {
    auto button = std::make_unique<ImageCheckButton>(root.control(), "ui/full");
    button->set_position({x, 10});
    // With the default x the button spans 10 to 22 both ways, so (15, 15) lies on it and (100,
    // 100) off it.
    button->set_dimensions({12, 12});
    return button;
  }

  // Owns the pictures. The language table holds plain pointers to them, which stay valid while the
  // vector grows because the images themselves do not move.
  std::vector<std::unique_ptr<Kite::MemoryImage>> images;
};

TEST_F(CheckButtons, AClickTogglesAndEachStepShowsItsPicture) {
  auto made = Make();
  ImageCheckButton& button = *made;
  std::vector<bool> toggles;
  button.set_on_toggle([&](bool checked) { toggles.push_back(checked); });
  EXPECT_EQ(button.current_image(), look(ImageCheckButton::look_normal));
  const auto in = [&] { MoveMouse(15, 15); };
  const auto out = [&] { MoveMouse(100, 100); };
  const auto press = [&] { Press(15, 15); };
  const auto release = [&] { Release(15, 15); };
  const auto release_outside = [&] { Release(100, 100); };
  using L = ImageCheckButton::Look;
  // The steps form one sequence, each starting from the state the last one left. A press shows the
  // selected picture of the old state; the toggle comes with the release, and only if the pointer
  // is still on the button.
  const struct {
    const char* name;
    std::function<void()> act;
    L shown;
    bool checked;
  } steps[] = {
      {"in", in, L::look_active, false},
      {"press", press, L::look_selected, false},
      {"release: checked", release, L::look_checked_active, true},
      {"out", out, L::look_checked_normal, true},
      {"in", in, L::look_checked_active, true},
      {"press", press, L::look_checked_selected, true},
      {"out while pressed", out, L::look_checked_normal, true},
      {"release outside: no toggle", release_outside, L::look_checked_normal, true},
      {"in", in, L::look_checked_active, true},
      {"press", press, L::look_checked_selected, true},
      {"release: unchecked", release, L::look_active, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(button.current_image(), look(step.shown));
    EXPECT_EQ(button.is_checked(), step.checked);
  }
  // Two toggles for three presses: the one released outside is not reported.
  EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

// Setting the state from code does call back, unlike setting a slide bar's value, but only when
// the new state differs from the current one.
TEST_F(CheckButtons, SetCheckedCallsBackOnlyOnAChange) {
  auto made = Make();
  ImageCheckButton& button = *made;
  int toggles = 0;
  button.set_on_toggle([&](bool) { ++toggles; });
  button.set_checked(false);
  EXPECT_EQ(toggles, 0);
  button.set_checked(true);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(button.current_image(), look(ImageCheckButton::look_checked_normal)) << "the cursor is elsewhere";
  button.set_checked(true);
  EXPECT_EQ(toggles, 1);
}

TEST_F(CheckButtons, ADisabledButtonDrawsTheDisabledPictureOfItsStateOrElseItsCurrentOne) {
  // Where disabled pictures exist, the one for the checked state is drawn. Without them the button
  // falls back to the picture it shows anyway, here checked-normal, as the pointer is not on it.
  const struct {
    bool checked;
    bool with_disabled_images;
    ImageCheckButton::Look drawn;
  } cases[] = {{false, true, ImageCheckButton::look_disabled},
               {true, true, ImageCheckButton::look_checked_disabled},
               {true, false, ImageCheckButton::look_checked_normal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checked << c.with_disabled_images);
    // Destroyed at the end of the iteration, so only the button of the current case is drawn at
    // this place.
    auto made = Make();
  ImageCheckButton& button = *made;
    button.set_checked(c.checked);
    if (!c.with_disabled_images) {
      button.set_image(ImageCheckButton::look_disabled, nullptr);
      button.set_image(ImageCheckButton::look_checked_disabled, nullptr);
    }
    button.disable();
    EXPECT_EQ(button.is_checked(), c.checked) << "disabling keeps the checked state";
    // The pictures have one colour throughout, so any pixel of theirs can be compared with the one
    // drawn at (15, 15).
    const std::uint32_t expected = display_test::PixelAt(*images[static_cast<std::size_t>(c.drawn)], 0, 0);
    EXPECT_EQ(display_test::PixelAt(DrawScreen(), 15, 15), expected);
  }
}

TEST_F(CheckButtons, MissingPicturesDrawNothingAndASetNormalPictureIsShown) {
  // Emptied before the button is built, so that it finds no picture for any look. Unlike a slide
  // bar without its thumb, the button is still built.
  host.language.images.clear();
  auto made = Make();
  ImageCheckButton& button = *made;
  EXPECT_EQ(button.current_image(), nullptr);
  // Opaque black is what the screen shows where nothing is drawn.
  EXPECT_EQ(display_test::PixelAt(DrawScreen(), 15, 15), Argb(255, 0, 0, 0));
  button.set_image(ImageCheckButton::look_normal, look(ImageCheckButton::look_normal));
  EXPECT_EQ(button.current_image(), look(ImageCheckButton::look_normal));
}

TEST_F(CheckButtons, SlideBarAndCheckButtonsAreDrawnFromTheirPictures) {
  // Three 4-pixel pieces: a light left end, a grey middle and a dark right end.
  std::vector<std::uint32_t> pieces;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x) pieces.push_back(x < 4 ? Argb(255, 220, 220, 255) : x < 8 ? Argb(255, 120, 120, 140) : Argb(255, 40, 40, 90));
  auto track = display_test::MakeImage(12, 6, pieces);
  host.language.images["ui/volume/thumb"] = images[0].get();
  host.language.images["ui/volume/track"] = track.get();
  host.language.set("ui/volume", "position", "10 60");
  host.language.set("ui/volume", "dimensions", "120 12");
  Slidebar bar(container(), "ui/volume");
  bar.set_value_percent(25);
  // The 12-pixel buttons stand 20 apart at y 10 and the bar starts at y 60, so nothing overlaps,
  // and the picture holds the normal, checked-normal and checked-disabled looks side by side.
  auto unchecked = Make(10);
  auto checked = Make(30);
  checked->set_checked(true);
  auto disabled = Make(50);
  disabled->set_checked(true);
  disabled->disable();
  EXPECT_EQ(DrawAndCompare("slide_bar_and_check_buttons"), "");
}

}  // namespace

// Image and text push buttons: the picture each state change shows, what is
// drawn while disabled, and the label rendered per state; radio buttons in
// a group keeping one selection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/screens/BasicRadioButton.hpp"
#include "corva/kite/screens/BasicRadioGroup.hpp"
#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/PropertiesImagePushButton.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "engine/Graphics.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Journal = std::vector<std::string>;

// The engine's blits may lose one step of a channel; pictures are told
// apart by colours far from each other.
MATCHER_P(LooksLike, argb, "") {
  for (int shift : {0, 8, 16, 24}) {
    // The channels are compared one by one as signed numbers, so that subtracting 2 from a channel
    // of 0 gives -2 and does not wrap. A red of 10 accepts 8 to 12, which keeps it apart from the
    // 20 of the next picture.
    const int a = static_cast<int>((arg >> shift) & 0xFF);
    const int b = static_cast<int>((static_cast<std::uint32_t>(argb) >> shift) & 0xFF);
    if (a < b - 2 || a > b + 2) return false;
  }
  return true;
}

class PushButtons : public ToolkitTest {
 protected:
  PushButtons() {
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    system->calculate();
    for (int i = 0; i < 4; ++i) {
      // The red channel tells the state: 10 normal, 20 active, 30 selected, 40 disabled.
      images.push_back(display_test::MakeImage(20, 20, Argb(255, 10 * (i + 1), 0, 0)));
    }
    // The host gets plain pointers; the fixture's vector keeps the pictures alive for the whole
    // test.
    host.language.images["ui/ok/normal"] = images[0].get();
    host.language.images["ui/ok/active"] = images[1].get();
    host.language.images["ui/ok/selected"] = images[2].get();
    host.language.images["ui/ok/disabled"] = images[3].get();
    host.language.set("ui/ok", "position", "10 10");
  }

  // States are counted in the order the pictures were made: 0 normal, 1 active, 2 selected, 3
  // disabled.
  Kite::Image* image(int state) { return images[static_cast<std::size_t>(state)].get(); }

  JournalScreen root{*system, "R", journal};
  std::vector<std::unique_ptr<Kite::MemoryImage>> images;
};

TEST_F(PushButtons, ImageButtonShowsTheImageOfEachStateChange) {
  ImagePushButton button(root.control(), "ui/ok");
  button.set_position({10, 10});
  button.set_dimensions({20, 20});
  const struct {
    const char* step;
    // Leaving while pressed shows the normal picture, but the press is remembered: coming back
    // shows the selected one again, and the release there counts as the single click.
    int shown;
  } steps[] = {{"in", 1}, {"press", 2}, {"out", 0}, {"in", 2}, {"release", 1}, {"out", 0}};
  int clicks = 0;
  button.set_on_click([&] { ++clicks; });
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    const std::string step = s.step;
    if (step == "in") MoveMouse(15, 15);
    if (step == "out") MoveMouse(100, 100);
    if (step == "press") Press(15, 15);
    if (step == "release") Release(15, 15);
    EXPECT_EQ(button.current_image(), image(s.shown));
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 12, 12), LooksLike(Argb(255, 10, 0, 0))) << "the normal look again";
}

TEST_F(PushButtons, ImageButtonDisabledShowsItsDisabledImageOrKeepsTheLastLook) {
  ImagePushButton button(root.control(), "ui/ok");
  button.set_position({10, 10});
  button.set_dimensions({20, 20});
  MoveMouse(15, 15);
  button.disable();
  // The mouse moves once more over the disabled button, which must not bring its active look back.
  MoveMouse(16, 16);
  // The button covers 10 to 29 both ways, so this is its last pixel.
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 29, 29), LooksLike(Argb(255, 40, 0, 0)));

  // This button is built without a path or a parent, so its pictures come from the setters and it
  // has to be added to the screen by hand.
  ImagePushButton plain;
  plain.set_normal_image(image(0));
  plain.set_active_image(image(1));
  plain.set_position({40, 40});
  plain.set_dimensions({20, 20});
  root.control().add_child(plain);
  MoveMouse(42, 42);
  plain.disable();  // deactivates it: the normal look stays, there is no disabled image
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 42, 42), LooksLike(Argb(255, 10, 0, 0)));
}

TEST_F(PushButtons, ImageButtonSettersAndAPathWithoutImages) {
  ImagePushButton button;
  button.set_position({10, 10});
  button.set_dimensions({20, 20});
  root.control().add_child(button);
  int clicks = 0;
  button.set_on_click([&] { ++clicks; });
  MoveMouse(15, 15);
  Press(15, 15);
  Release(15, 15);
  // The click depends on the button's area alone; it works without a picture.
  EXPECT_EQ(clicks, 1);
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 15, 15), LooksLike(Argb(255, 0, 0, 0)))
      << "nothing drawn without images";

  // The mouse is still over the button here, so it is already active when the picture arrives.
  button.set_active_image(image(1));
  EXPECT_EQ(button.current_image(), nullptr) << "shown only at the next state change";
  button.set_normal_image(image(0));
  EXPECT_EQ(button.current_image(), image(0)) << "the normal image shows at once";
  // Leaving and coming back makes the state change that the active picture was waiting for.
  MoveMouse(100, 100);
  MoveMouse(15, 15);
  EXPECT_EQ(button.current_image(), image(1));
}

class StringButtons : public PushButtons {
 protected:
  StringButtons() {
    // Only the normal font is registered here; a test that wants another one for the active state
    // adds it before it builds the button.
    host.language.fonts["style/font"] = &normal_font;
    host.language.set("style/normal", "color", "200 200 200");
    host.language.set("style/active", "color", "255 220 0");
    host.language.set("style/disabled", "color", "90 90 90");
    host.language.texts["menu/play/@label"] = L"Play";
  }

  // The glyph is declared before the fonts, which are built from its pointer.
  std::unique_ptr<Kite::MemoryImage> glyph = display_test::MakeImage(5, 7, Argb(255, 255, 255, 255));
  display_test::TestFont normal_font{glyph.get()};
  display_test::TestFont bold_font{glyph.get()};
};

TEST_F(StringButtons, RendersOnePicturePerStateFromTheStyle) {
  host.language.fonts["style/active_font"] = &bold_font;
  // This label belongs to the button's own path. The constructor gets a separate text path, and
  // the label there must win.
  host.language.texts["ui/ok/@label"] = L"ignored";
  StringPushButton button(root.control(), "ui/ok", "style", "menu/play");
  EXPECT_EQ(button.position(), Control::Point(10, 10));
  EXPECT_EQ(button.dimensions(), Control::Dimensions(24, 11)) << "the label's size, not the skin's";
  ASSERT_FALSE(bold_font.drawn.empty());
  // The last thing drawn with the active font is the label in the active colour of the style, 255
  // 220 0.
  EXPECT_EQ(bold_font.drawn.back(), (display_test::TestFont::Drawn{L"Play", 0, 8, Argb(255, 255, 220, 0)}));

  // The four pictures, one above the other: normal, active, selected, disabled.
  auto sheet = display_test::MakeImage(24, 44, Argb(255, 0, 0, 60));
  Kite::Graphics g(sheet.get());
  // Each picture is 11 high, so they start at 0, 11, 22 and 33 and fill the sheet of 44 exactly.
  for (int state : {0, 1, 2, 3}) g.DrawImage(button.picture(state), 0, 11 * state);
  EXPECT_EQ(display_test::CompareWithGolden("string_push_button_states", *sheet, "toolkit"), "");
}

TEST_F(StringButtons, FontsFallBackToTheNormalFontAndScaleOneKeepsTheActiveLook) {
  // The scale has to be set before the button is built.
  host.language.set("style", "on_select_scale", "1.0");
  StringPushButton button(root.control(), "ui/ok", "style", "menu/play");
  // This drops the drawing done by the constructor, so that only what the colour change draws is
  // counted.
  normal_font.drawn.clear();
  button.set_active_color(Kite::Color(1, 2, 3, 255));
  // Three texts for four pictures: the selected one involves no text drawing of its own.
  EXPECT_EQ(normal_font.drawn.size(), 3U) << "normal, active and disabled drawn with the normal font";
  EXPECT_EQ(display_test::Pixels(*button.picture(BasicButton::state_selected)),
            display_test::Pixels(*button.picture(BasicButton::state_active)));
}

TEST_F(StringButtons, PressedShowsTheShrunkenPictureAndDisabledItsOwn) {
  // No scale is set in this style, and the pressed picture must still differ from the active one.
  StringPushButton button(root.control(), "ui/ok", "style", "menu/play");
  EXPECT_EQ(button.current_picture(), button.picture(BasicButton::state_normal));
  MoveMouse(12, 12);
  EXPECT_EQ(button.current_picture(), button.picture(BasicButton::state_active));
  Press(12, 12);
  EXPECT_EQ(button.current_picture(), button.picture(BasicButton::state_selected));
  EXPECT_NE(display_test::Pixels(*button.picture(BasicButton::state_selected)),
            display_test::Pixels(*button.picture(BasicButton::state_active)));
  Release(12, 12);
  button.disable();
  // The button stands at (10, 10), so screen pixel (11, 11) is pixel (1, 1) of its picture.
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 11, 11),
              LooksLike(display_test::PixelAt(*button.picture(BasicButton::state_disabled), 1, 1)));
}

// A button on a back picture of its own (a card's pill): the picture at the
// corner, the label at its place on it, and the button as large as both, so
// that it takes the cursor at the far end of the pill, away from the label.
TEST_F(StringButtons, ABackPictureIsDrawnUnderTheLabelAndTakesTheCursorWhole) {
  // The path in the skin is relative; the host finds the file under "data/".
  host.language.files["data/pill.png"] = display_test::MakeImage(60, 20, Argb(255, 0, 90, 90));
  host.language.set("ui/ok/back-image", "path", "pill.png");
  // The label's place is counted from the button's corner, not from the screen's.
  host.language.set("ui/ok/label", "position", "30 5");
  StringPushButton button(root.control(), "ui/ok", "style", "menu/play");
  // The label of 24 × 11 at (30, 5) ends at (54, 16), inside the pill, so the pill alone sets the
  // size.
  EXPECT_EQ(button.dimensions(), Control::Dimensions(60, 20));
  EXPECT_EQ(button.label_position(), Control::Point(30, 5));
  Kite::MemoryImage& screen = DrawScreen();
  EXPECT_THAT(display_test::PixelAt(screen, 12, 12), LooksLike(Argb(255, 0, 90, 90))) << "the pill";
  // Button corner, label place and one pixel more: 10 + 30 + 1 = 41 and 10 + 5 + 1 = 16.
  EXPECT_THAT(display_test::PixelAt(screen, 41, 16),
              LooksLike(display_test::PixelAt(*button.picture(BasicButton::state_normal), 1, 1)))
      << "the label over the pill";
  bool clicked = false;
  button.set_on_click([&clicked] { clicked = true; });
  // The label begins at x 40, so only the pill can be hit at x 11. At y 28 the point is one row
  // above the button's last.
  MoveMouse(11, 28);
  EXPECT_TRUE(button.is_activated()) << "the pill's far corner";
  EXPECT_EQ(app.GetCursor(), 1);
  Press(11, 28);
  Release(11, 28);
  EXPECT_TRUE(clicked);

  // A label longer than the pill makes the button longer.
  host.language.texts["menu/play/@label"] = L"A label longer than its pill";
  // A second button is built because the text was changed after the first one had made its
  // pictures.
  StringPushButton longer(root.control(), "ui/ok", "style", "menu/play");
  // The width now runs from the pill's left edge to the label's end: the offset of 30 plus the
  // label's own width.
  EXPECT_EQ(longer.dimensions().width, 30 + longer.picture(BasicButton::state_normal)->GetWidth());
}

TEST_F(StringButtons, AStyleWithoutFontFailsTheConstruction) {
  // With no font at all, the fallback to the normal font has nothing to fall back on.
  host.language.fonts.clear();
  try {
    StringPushButton button(root.control(), "ui/ok", "style", "menu/play");
    FAIL() << "built without a font";
  } catch (const std::exception& e) {
    // The message is searched rather than compared whole, so text around it doesn't matter.
    EXPECT_NE(std::string(e.what()).find("Font resource not found: style/font"), std::string::npos) << e.what();
  }
}

// A radio button that journals its two hooks.
class JournalRadio : public BasicRadioButton {
 public:
  // The buttons of a test share one journal, held by reference, so the entries also show the order
  // of calls between buttons. Each button is 10 wide from x and covers y 10 to 19.
  JournalRadio(Journal& journal, std::string name, int x) : journal_(journal), name_(std::move(name)) {
    set_position({x, 10});
    set_dimensions({10, 10});
  }
  void on_checked() override { journal_.push_back(name_ + " checked"); }
  void on_unchecked() override { journal_.push_back(name_ + " unchecked"); }

 private:
  Journal& journal_;
  std::string name_;
};

class Radios : public PushButtons {
 protected:
  Radios() {
    for (JournalRadio* b : {&first, &second, &third}) {
      // The screen's control brings the mouse to the buttons, and the group keeps one of them
      // checked; a button needs both. The order of adding gives the index: first 0, second 1,
      // third 2.
      root.control().add_child(*b);
      group.add(b);
    }
    // The group has to accept a null button; select and set_enabled are called on this same group
    // later.
    group.add(nullptr);
    group.set_on_change([this](int index) { journal.push_back("change " + std::to_string(index)); });
    // Building the screen and the group may have left entries, and the tests expect only their
    // own.
    journal.clear();
  }

  // The height of 15 is inside all the buttons, so x alone picks one: 25 hits the second and 45
  // the third.
  void Click(int x) {
    MoveMouse(x, 15);
    Press(x, 15);
    Release(x, 15);
  }
  // Reading the journal also empties it, so each check sees only what happened since the last one.
  Journal Take() { return std::exchange(journal, {}); }

  JournalRadio first{journal, "first", 0};
  JournalRadio second{journal, "second", 20};
  JournalRadio third{journal, "third", 40};
  // Declared after the buttons it points to, so it is destroyed before them.
  BasicRadioGroup group;
};

TEST_F(Radios, ClicksKeepOneButtonChecked) {
  Click(25);
  EXPECT_EQ(Take(), (Journal{"second checked", "change 1"}));
  Click(45);
  // The order is fixed: the new button is checked first, then the old one is unchecked, and the
  // change is reported last, when the group is settled.
  EXPECT_EQ(Take(), (Journal{"third checked", "second unchecked", "change 2"}));
  Click(45);
  EXPECT_EQ(Take(), Journal{}) << "the checked button again";
  EXPECT_EQ(group.selected_index(), 2);
  EXPECT_TRUE(third.is_checked());
  EXPECT_FALSE(second.is_checked());
}

TEST_F(Radios, SelectAndAPressThatLeavesBeforeTheRelease) {
  EXPECT_EQ(group.selected_index(), -1);
  // A selection from code gives the same calls as a click, the change report included.
  group.select(0);
  EXPECT_EQ(Take(), (Journal{"first checked", "change 0"}));
  group.select(7);  // past the end: nothing
  MoveMouse(25, 15);
  Press(25, 15);
  MoveMouse(100, 100);
  // The press was on the second button but the release is outside it, so it is no click and the
  // selection stays.
  Release(100, 100);
  EXPECT_EQ(Take(), Journal{});
  EXPECT_EQ(group.selected_index(), 0);
  // Disabling the group reaches its buttons.
  group.set_enabled(false);
  EXPECT_FALSE(third.is_enabled());
}



class PropertiesButtons : public PushButtons {
 protected:
  PropertiesButtons() {
    // These keys have no "data/" in front: the path in the property is used as it stands.
    host.language.files["bin.png"] = shared(Argb(255, 0, 90, 0));
    host.language.files["bin2.png"] = shared(Argb(255, 0, 0, 90));
  }
  static std::shared_ptr<Kite::Image> shared(std::uint32_t fill) {
    return std::shared_ptr<Kite::Image>(display_test::MakeImage(2, 2, fill).release());
  }
};

TEST_F(PropertiesButtons, NormalImageFollowsItsPropertyAndDropsTheSetImages) {
  // The paths used below begin with "root", which the text itself doesn't contain.
  CommonProperties properties("<ui><bin normal_image_path=\"bin.png\"/></ui>");
  PropertiesImagePushButton button(root.control(), "root/ui/bin");
  button.set_position({10, 10});
  button.set_dimensions({20, 20});
  EXPECT_EQ(button.current_image(), host.language.files["bin.png"].get());
  // Set while the mouse is away, so the coming hover is the state change that shows it.
  button.set_active_image(shared(Argb(255, 100, 100, 100)));
  MoveMouse(15, 15);
  EXPECT_THAT(display_test::PixelAt(DrawScreen(), 15, 15), LooksLike(Argb(255, 100, 100, 100)));

  properties.edit("root/ui/bin", "normal_image_path", "bin2.png");
  // The mouse is still over the button, yet the new normal picture shows at once.
  EXPECT_EQ(button.current_image(), host.language.files["bin2.png"].get());
  MoveMouse(100, 100);
  // The hover finds no active picture, and the button shows none rather than falling back to the
  // normal one.
  MoveMouse(15, 15);
  EXPECT_EQ(button.current_image(), nullptr) << "the active image went with the edit";
  // Exactly one load for each path: hovering and drawing must not read the files again.
  EXPECT_THAT(host.language.uncached_loads, ::testing::ElementsAre("bin.png", "bin2.png"))
      << "a swapped picture is read from its file, not from the skin's cache";
}

TEST_F(PropertiesButtons, WithoutAPathOrAPropertyOnlyTheSettersGiveImages) {
  CommonProperties properties("<ui/>");
  // An empty path and a path to a missing node are both accepted: the buttons are built without a
  // picture and without an error.
  PropertiesImagePushButton unnamed(root.control(), "");
  PropertiesImagePushButton unset(root.control(), "root/ui/none");
  EXPECT_EQ(unnamed.current_image(), nullptr);
  EXPECT_EQ(unset.current_image(), nullptr);
  auto image = shared(Argb(255, 5, 5, 5));
  unset.set_normal_image(image);
  EXPECT_EQ(unset.current_image(), image.get());
}

}  // namespace

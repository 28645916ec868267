// Framed tooltips: borders and paddings from the properties, the layout
// around the content, flips, the nine-piece frame against golden pictures,
// placement by the tail and at the screen's edges, hover and dismissal
// through the screen system; text tooltips from the skin, their wrapping,
// margins and clicks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StaticText.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "corva/kite/screens/Tooltip.hpp"
#include "engine/Graphics.hpp"
#include "engine/SystemFontMaker.hpp"
#include "platform/window_messages.hpp"
#include "toolkit/toolkit_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;
using Point = Control::Point;
using Dimensions = Control::Dimensions;

// A 12 × 12 frame image with borders of 4: each corner, edge and the centre
// in a colour of its own.
constexpr std::uint32_t red = Argb(255, 220, 0, 0), green = Argb(255, 0, 200, 0), blue = Argb(255, 0, 0, 230),
                        yellow = Argb(255, 230, 230, 0), white = Argb(255, 255, 255, 255),
                        grey = Argb(255, 120, 120, 120), cyan = Argb(255, 0, 200, 200),
                        magenta = Argb(255, 200, 0, 200), centre = Argb(160, 40, 60, 90);

// The pixels are laid out row by row, and thresholds at 4 and 8 sort both axes into three bands.
// Pixel (5, 10), for instance, falls in column 1 and row 2 and is magenta. The cells must stay as
// wide as the borders in FramedTooltips, or the colours checked there no longer match the frame's
// pieces.
std::unique_ptr<Kite::MemoryImage> frame_image() {
  std::vector<std::uint32_t> pixels(144);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int column = x < 4 ? 0 : (x < 8 ? 1 : 2);
      const int row = y < 4 ? 0 : (y < 8 ? 1 : 2);
      const std::uint32_t cells[3][3] = {{red, white, green}, {grey, centre, cyan}, {blue, magenta, yellow}};
      pixels[static_cast<std::size_t>(y * 12 + x)] = cells[row][column];
    }
  }
  return display_test::MakeImage(12, 12, pixels);
}

// The manager id the tooltips here are bound to. Their borders and paddings come from the
// CommonProperties object alive at the time; a test that makes none gets zeros.
constexpr const char* common = "common_property_manager_id";

// Drawn through the filtered, tinted triangles, a colour may come back a few
// steps off; the frame's colours lie far apart.
MATCHER_P(Near, argb, "") {
  // Compares the four 8-bit channels one by one, alpha included, with up to 8 steps allowed either
  // way: a red of 220 accepts 212 to 228. The channels are widened to int first, so b - 8 can go
  // below zero for a dark channel without wrapping.
  for (int shift : {0, 8, 16, 24}) {
    const int a = static_cast<int>((arg >> shift) & 0xFF);
    const int b = static_cast<int>((static_cast<std::uint32_t>(argb) >> shift) & 0xFF);
    if (a < b - 8 || a > b + 8) return false;
  }
  return true;
}

// A content control of a fixed size.
std::shared_ptr<Control> block(int width, int height) {
  auto content = std::make_shared<Control>();
  content->set_dimensions({width, height});
  return content;
}

// Puts a screen-sized root under the tooltips, which hover, drawing and presses need. As a member
// of the derived fixture, root is built after the base's system and journal, which it refers to,
// and is destroyed before them.
class Tooltips : public ToolkitTest {
 protected:
  Tooltips() {
    root.control().set_dimensions({160, 120});
    system->push_screen(root);
    system->calculate();
  }

  JournalScreen root{*system, "R", journal};
};

// The fractional borders show that the border keeps its value while the padding taken from it is
// rounded to the nearest whole number: 4.4 gives 4 and 4.6 gives 5.
TEST_F(Tooltips, BordersComeFromThePropertiesAndGiveTheDefaultPaddings) {
  CommonProperties properties(
      "<tip><border left=\"2\" top=\"3\" right=\"4.4\" bottom=\"4.6\"/></tip>"
      "<padded><border left=\"2\" top=\"3\" right=\"4\" bottom=\"5\"/><padding left=\"7\" bottom=\"1\"/></padded>");
  Tooltip tip("root/tip", common);
  EXPECT_FLOAT_EQ(tip.border_left(), 2.0F);
  EXPECT_FLOAT_EQ(tip.border_top(), 3.0F);
  EXPECT_FLOAT_EQ(tip.border_right(), 4.4F);
  EXPECT_FLOAT_EQ(tip.border_bottom(), 4.6F);
  EXPECT_EQ((std::vector<int>{tip.padding_left(), tip.padding_top(), tip.padding_right(), tip.padding_bottom()}),
            (std::vector<int>{2, 3, 4, 5}))
      << "each padding defaults to its border, rounded";

  // Paddings are settled side by side: left and bottom have values of their own, 7 and 1, while
  // top and right fall back to the borders 3 and 4.
  Tooltip padded("root/padded", common);
  EXPECT_EQ((std::vector<int>{padded.padding_left(), padded.padding_top(), padded.padding_right(),
                              padded.padding_bottom()}),
            (std::vector<int>{7, 3, 4, 1}));

  // An id that no manager is published under is no error: borders and paddings come out as zero,
  // although the path exists in the published file.
  Tooltip unbound("root/tip", "no_such_manager");
  EXPECT_FLOAT_EQ(unbound.border_left(), 0.0F);
  EXPECT_EQ(unbound.padding_left(), 0);
  EXPECT_EQ(unbound.content_extent(), Dimensions(0, 0));
}

TEST_F(Tooltips, LayoutWrapsTheContentInItsPaddingsButNotBelowTheBorders) {
  CommonProperties properties(
      "<tip><border left=\"30\" top=\"2\" right=\"30\" bottom=\"2\"/>"
      "<padding left=\"4\" top=\"4\" right=\"4\" bottom=\"4\"/></tip>");
  Tooltip empty("root/tip", common);
  EXPECT_EQ(empty.content(), nullptr);
  EXPECT_EQ(empty.content_extent(), Dimensions(8, 8)) << "the summed paddings";

  // The content extent is 10 plus paddings of 4 + 4, so 18 both ways. The width is raised to the
  // borders' 30 + 30 = 60, while the height of 18 already exceeds 2 + 2. content_extent() reports
  // the size before that minimum is applied.
  auto content = block(10, 10);
  Tooltip tip("root/tip", content, common);
  EXPECT_EQ(tip.content(), content);
  EXPECT_EQ(content->parent(), &tip);
  EXPECT_EQ(content->position(), Point(4, 4));
  EXPECT_EQ(tip.dimensions(), Dimensions(60, 18)) << "as wide as the two borders";
  EXPECT_EQ(tip.content_extent(), Dimensions(18, 18));

  // Resizing the content does not resize the tooltip by itself, and nothing is drawn here, so
  // layout() is called by hand. With 70 + 8 = 78 the content is now wider than the borders' 60.
  content->set_dimensions({70, 30});
  tip.layout();
  EXPECT_EQ(tip.dimensions(), Dimensions(78, 38));

  // set_content lays the tooltip out itself: the height becomes 20 + 8 = 28, and the width drops
  // from 78 back to the borders' minimum of 60.
  auto other = block(20, 20);
  tip.set_content(other);
  EXPECT_EQ(content->parent(), nullptr) << "the replaced content leaves the tooltip";
  EXPECT_EQ(other->parent(), &tip);
  EXPECT_EQ(tip.dimensions(), Dimensions(60, 28));
}

// No border is given, so the paddings alone decide the layout. A flip takes effect at once,
// without a draw or a layout() call, and a second flip along the same axis restores the first
// state.
TEST_F(Tooltips, FlipsSwapThePaddingsAndEditsFollowTheFlips) {
  CommonProperties properties("<tip><padding left=\"4\" top=\"1\" right=\"9\" bottom=\"2\"/></tip>");
  auto content = block(10, 10);
  Tooltip tip("root/tip", content, common);
  tip.flip_horizontally();
  EXPECT_TRUE(tip.is_flipped_horizontally());
  EXPECT_EQ(tip.padding_left(), 9);
  EXPECT_EQ(tip.padding_right(), 4);
  EXPECT_EQ(content->position(), Point(9, 1)) << "the content sits on the swapped paddings";
  tip.flip_horizontally();
  EXPECT_FALSE(tip.is_flipped_horizontally());
  EXPECT_EQ(tip.padding_left(), 4);
  EXPECT_EQ(tip.padding_right(), 9);

  tip.flip_vertically();
  EXPECT_TRUE(tip.is_flipped_vertically());
  EXPECT_EQ(tip.padding_top(), 2);
  EXPECT_EQ(tip.padding_bottom(), 1);

  // The vertical flip from above is still in force, so both axes are flipped from here on. An edit
  // names the side as the file has it: "left" lands on the right padding and "bottom" on the top
  // one, and the getters show it before any draw.
  tip.flip_horizontally();
  properties.edit("root/tip/padding", "left", "6");
  EXPECT_EQ(tip.padding_right(), 6) << "flipped, the left value is the right padding";
  EXPECT_EQ(tip.padding_left(), 9);
  properties.edit("root/tip/padding", "bottom", "5");
  EXPECT_EQ(tip.padding_top(), 5);
}

TEST_F(Tooltips, TheTailPointsAtTheTargetFromEachSide) {
  auto tip = std::make_shared<Tooltip>();
  tip->set_dimensions({100, 40});
  // The tail sits 12 pixels in from the right end of the unflipped tooltip, so x is -(100 - 12) =
  // -88; a horizontal flip moves it to the left end, x = -12. Unflipped, the tooltip stands above
  // its target, y = -40; flipped vertically, it hangs from it, y = 0.
  const struct {
    bool horizontal, vertical;
    Point offset;
  } cases[] = {{false, false, {-88, -40}}, {true, false, {-12, -40}}, {false, true, {-88, 0}}, {true, true, {-12, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical);
    auto flipped = std::make_shared<Tooltip>();
    flipped->set_dimensions({100, 40});
    if (c.horizontal) flipped->flip_horizontally();
    if (c.vertical) flipped->flip_vertically();
    EXPECT_EQ(tooltip_offset(flipped, 12), c.offset);
    // The position is the target plus the offset, with no clamping to the screen: the unflipped
    // tooltip lands at (50 - 88, 60 - 40) = (-38, 20).
    place_tooltip(flipped, {50, 60}, 12);
    EXPECT_EQ(flipped->position(), Point(50 + c.offset.x, 60 + c.offset.y));
  }
}

// A balloon at each corner and edge of the 160 × 120 screen, flipped to
// open towards the screen's inside as the tutorial does: its tail corner
// touches the target and the balloon lies on the inner side.
TEST_F(Tooltips, PlacedByTheTailAtTheScreensEdgesAndCorners) {
  // With a width of 40 and a tail of 8, x is the target's minus 32, or minus 8 when flipped; y is
  // the target's minus 20, or unchanged when flipped. At the top right that gives 159 - 32 = 127
  // and 0. Placement by the tail may leave part of the balloon past the screen's side, as the x of
  // -8 shows.
  const struct {
    const char* where;
    Point target;
    bool horizontal, vertical;
    Point placed;
  } cases[] = {
      {"top left", {0, 0}, true, true, {-8, 0}},          {"top", {80, 0}, true, true, {72, 0}},
      {"top right", {159, 0}, false, true, {127, 0}},      {"right", {159, 60}, false, false, {127, 40}},
      {"bottom right", {159, 119}, false, false, {127, 99}}, {"bottom", {80, 119}, false, false, {48, 99}},
      {"bottom left", {0, 119}, true, false, {-8, 99}},    {"left", {0, 60}, true, false, {-8, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    auto balloon = std::make_shared<Tooltip>();
    balloon->set_dimensions({40, 20});
    if (c.horizontal) balloon->flip_horizontally();
    if (c.vertical) balloon->flip_vertically();
    place_tooltip(balloon, c.target, 8);
    EXPECT_EQ(balloon->position(), c.placed);
    const Point p = balloon->position();
    // An unflipped balloon of 20 rows ends where the target's row begins, so its y plus 20 equals
    // the target's y; a vertically flipped one starts on that row.
    EXPECT_TRUE(c.vertical ? p.y == c.target.y : p.y + 20 == c.target.y) << "the tail row meets the target";
  }
}

// A control that offers a tooltip and counts its dismissals.
class Offer : public Control {
 public:
  // Covers the whole 160 × 120 screen, so that the hover points in the corners and at the edges
  // find a control offering the tooltip.
  explicit Offer(std::shared_ptr<Tooltip> offered) : tip(std::move(offered)) { set_dimensions({160, 120}); }
  std::shared_ptr<Tooltip> tooltip() override { return tip; }
  std::shared_ptr<Tooltip> tip;
};

// Takes over Tooltip's constructors, so it can be built with a path, content and manager id, and
// counts the on_dismissed calls it receives.
class CountingTooltip : public Tooltip {
 public:
  using Tooltip::Tooltip;
  void on_dismissed() override { ++dismissals; }
  int dismissals = 0;
};

// The screen system's hover keeps the tooltip on the screen at every edge
// and corner and takes it down when the cursor leaves it.
TEST_F(Tooltips, ShownOnHoverInsideTheScreenAndDismissedWhenTheCursorLeaves) {
  // No properties are published in this test, so the tooltip has no borders or paddings and is
  // exactly as large as its content, 40 × 20.
  auto tip = std::make_shared<CountingTooltip>("root/tip", block(40, 20), common);
  Offer offer(tip);
  root.control().add_child(offer);
  // x centres the tooltip on the cursor and is held between 0 and 160 - 40 = 120: a hover at 80
  // gives 60, one at 159 gives 120. y is the cursor's minus 18 but not less than 0: 60 gives 42,
  // and 0 stays 0.
  const struct {
    const char* where;
    Point hover;
    Point placed;
  } cases[] = {
      {"top left", {0, 0}, {0, 0}},           {"top", {80, 0}, {60, 0}},        {"top right", {159, 0}, {120, 0}},
      {"right", {159, 60}, {120, 42}},        {"bottom right", {159, 119}, {120, 101}},
      {"bottom", {80, 119}, {60, 101}},       {"bottom left", {0, 119}, {0, 101}}, {"left", {0, 60}, {0, 42}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // Takes down the popup of the previous case so that the next hover has to show it anew. Such a
    // removal does not call on_dismissed, which is why the count at the end is 1 and not one for
    // each case.
    manager().RemovePopupCommandWidget();
    EXPECT_FALSE(tip->is_popup());
    Send(platform::WM_MOUSEHOVER, 0, platform::make_lparam(c.hover.x, c.hover.y));
    EXPECT_TRUE(tip->is_popup());
    EXPECT_EQ(tip->position(), c.placed);
  }
  // The last case left the tooltip at (0, 42), covering x from 0 to 39 and y from 42 to 61. The
  // point (10, 50) lies inside it and (100, 5) outside, so the second move dismisses it.
  MoveMouse(10, 50);
  EXPECT_TRUE(tip->is_popup()) << "the cursor still rests on it";
  MoveMouse(100, 5);
  EXPECT_FALSE(tip->is_popup());
  EXPECT_EQ(manager().popupWidget, nullptr);
  EXPECT_EQ(tip->dismissals, 1);
}

TEST_F(Tooltips, DestroyingAShownTooltipTakesDownThePopup) {
  // Counted before the tooltip becomes a popup, so that the comparison at the end shows its widget
  // gone from the manager's children as well as from popupWidget.
  const std::size_t widgets = manager().children.size();
  auto tip = std::make_shared<Tooltip>();
  tip->set_dimensions({10, 10});
  manager().SetPopupCommandWidget(&tip->widget());
  ASSERT_TRUE(tip->is_popup());
  tip.reset();
  EXPECT_EQ(manager().popupWidget, nullptr);
  EXPECT_EQ(manager().children.size(), widgets);
  // Draws the widgets that remain; a pointer to the destroyed tooltip left in the manager would be
  // used here.
  DrawScreen();
}

// Gives "root/tip" a frame image and borders of 4 that match its cells. The members are
// initialised before the constructor's body runs, so image already exists when its raw pointer
// goes into the skin. No paddings are given, so they default to 4 as well.
class FramedTooltips : public Tooltips {
 protected:
  FramedTooltips() { host.properties.images["root/tip"] = image.get(); }

  // The tooltip alone drawn on the canvas at (x, y); it hangs in the screen
  // to be drawn at all.
  void draw(Tooltip& tip, Kite::MemoryImage& canvas, int x, int y) {
    // Tests draw the same tooltip several times; the parent check keeps it from being added to the
    // root again.
    if (tip.parent() == nullptr) root.control().add_child(tip);
    Kite::Graphics g(&canvas);
    tip.draw_into(g, x, y);
  }

  std::unique_ptr<Kite::MemoryImage> image = frame_image();
  CommonProperties properties{"<tip><border left=\"4\" top=\"4\" right=\"4\" bottom=\"4\"/></tip>"};
};

// Corners keep their size, edges stretch along one axis, the centre along
// both; a flip mirrors the frame but not the content.
TEST_F(FramedTooltips, TheFrameStretchesAndMirrorsAsTheGoldenPicturesShow) {
  auto sheet = display_test::MakeOpaqueCanvas(76, 52, Argb(255, 0, 0, 40));
  // The four flip states side by side on one sheet. Each tooltip is 24 + 8 = 32 wide and 12 + 8 =
  // 20 high, so the origins 38 apart across and 26 down leave a gap of 6 between them.
  const struct {
    bool horizontal, vertical;
    int x, y;
  } cases[] = {{false, false, 2, 2}, {true, false, 40, 2}, {false, true, 2, 28}, {true, true, 40, 28}};
  for (const auto& c : cases) {
    auto content = std::make_shared<Control>();
    content->set_dimensions({24, 12});
    Tooltip tip("root/tip", content, common);
    if (c.horizontal) tip.flip_horizontally();
    if (c.vertical) tip.flip_vertically();
    ASSERT_EQ(tip.dimensions(), Dimensions(32, 20));
    draw(tip, *sheet, c.x, c.y);
    // Reads a pixel relative to the tooltip's own corner. In the 32 × 20 frame (30, 10) lies in
    // the right border, columns 28 to 31, and (16, 18) in the bottom one, rows 16 to 19, both
    // clear of the corners.
    const auto at = [&](int x, int y) { return display_test::PixelAt(*sheet, c.x + x, c.y + y); };
    // A flip brings the opposite corner's colour to the top left: green from the right, blue from
    // the bottom, and yellow from the far corner when both flips are set.
    const std::uint32_t top_left = c.horizontal ? (c.vertical ? yellow : green) : (c.vertical ? blue : red);
    EXPECT_THAT(at(0, 0), Near(top_left));
    EXPECT_THAT(at(30, 10), Near(c.horizontal ? grey : cyan)) << "the right edge";
    EXPECT_THAT(at(16, 18), Near(c.vertical ? white : magenta)) << "the bottom edge";
  }
  EXPECT_EQ(display_test::CompareWithGolden("tooltip_frames", *sheet, "toolkit"), "");
}

TEST_F(FramedTooltips, EditsTakeEffectAtTheNextDraw) {
  auto content = block(24, 12);
  Tooltip tip("root/tip", content, common);
  auto canvas = display_test::MakeOpaqueCanvas(60, 40, Argb(255, 0, 0, 0));

  draw(tip, *canvas, 0, 0);
  EXPECT_THAT(display_test::PixelAt(*canvas, 10, 0), Near(white)) << "the top edge";

  // A left border of 2 cuts the top edge from the image's third column on:
  // two red columns, stretched, begin it.
  properties.edit("root/tip/border", "left", "2");
  EXPECT_FLOAT_EQ(tip.border_left(), 2.0F);
  properties.edit("root/tip/padding", "top", "6");
  EXPECT_EQ(content->position(), Point(4, 4)) << "nothing moves before the draw";
  draw(tip, *canvas, 0, 0);
  // The left padding stays 4: it was defaulted from the border when the tooltip was made and does
  // not follow the later border edit. The height is 6 + 12 + 4 = 22.
  EXPECT_EQ(content->position(), Point(4, 6));
  EXPECT_EQ(tip.dimensions(), Dimensions(32, 22));
  EXPECT_THAT(display_test::PixelAt(*canvas, 5, 0), Near(red));
  EXPECT_THAT(display_test::PixelAt(*canvas, 20, 0), Near(white));

  // A content that moved or grew is laid out again at the next draw.
  content->set_position({0, 0});
  // The draw puts the content back on its paddings and takes up its new width: 30 + 4 + 4 = 38.
  content->set_dimensions({30, 12});
  draw(tip, *canvas, 0, 0);
  EXPECT_EQ(content->position(), Point(4, 6));
  EXPECT_EQ(tip.dimensions(), Dimensions(38, 22));
}

TEST_F(FramedTooltips, WithoutBordersOnlyTheCentreIsDrawnAndWithoutImageNothing) {
  // Published under the same id as the fixture's file with borders of 4, and before the tooltip is
  // made, so the tooltip reads the zeros given here and is as small as its content.
  CommonProperties bare("<tip><border left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/></tip>");
  auto canvas = display_test::MakeOpaqueCanvas(30, 20, Argb(255, 0, 0, 0));
  Tooltip tip("root/tip", block(20, 10), common);
  draw(tip, *canvas, 0, 0);
  // The 12 × 12 image is stretched over 20 × 10, so (2, 1) still falls in the red cell and (17, 8)
  // in the yellow one. The point (20, 10) is the first past the tooltip's corner and keeps the
  // canvas colour.
  EXPECT_THAT(display_test::PixelAt(*canvas, 2, 1), Near(red)) << "the whole image stretched as the centre";
  EXPECT_THAT(display_test::PixelAt(*canvas, 17, 8), Near(yellow));
  EXPECT_EQ(display_test::PixelAt(*canvas, 20, 10), Argb(255, 0, 0, 0));

  // The image is removed before the second tooltip is made. Its size is still 20 × 10, since the
  // layout depends on content, paddings and borders and not on the image.
  host.properties.images.clear();
  auto plain = display_test::MakeOpaqueCanvas(30, 20, Argb(255, 0, 0, 0));
  Tooltip unframed("root/tip", block(20, 10), common);
  draw(unframed, *plain, 0, 0);
  EXPECT_EQ(unframed.dimensions(), Dimensions(20, 10));
  EXPECT_EQ(display_test::Pixels(*plain), display_test::Pixels(*display_test::MakeOpaqueCanvas(30, 20, Argb(255, 0, 0, 0))));
}

class TextTooltips : public Tooltips {
 protected:
  // The font, texts and colour go into the language skin, while borders, paddings and frame image
  // come from the properties side. The font is a member, so it exists before its raw pointer is
  // stored here.
  TextTooltips() {
    host.language.fonts["root/tooltip/font"] = &font;
    host.language.texts["root/tooltip/text"] = L"Skin text";
    host.language.texts["hint/cash"] = L"Money";
    host.language.set("root/tooltip/text", "color", "10 20 30");
  }

  display_test::TestFont font;
};

TEST_F(TextTooltips, TheTextComesFromTheSkinOrAsGiven) {
  // An empty string takes the text stored under the tooltip's own path, a string that is a text
  // path in the skin takes the text stored there, and anything else is shown as it stands.
  const struct {
    const wchar_t* given;
    const wchar_t* shown;
  } cases[] = {{L"", L"Skin text"}, {L"hint/cash", L"Money"}, {L"Plain words", L"Plain words"}};
  for (const auto& c : cases) {
    auto tip = make_text_tooltip("root/tooltip", c.given);
    EXPECT_EQ(tip->text(), c.shown);
    EXPECT_EQ(tip->content().get(), &tip->text_control());
  }
  auto tip = make_text_tooltip("root/tooltip", L"");
  tip->set_text(L"hint/cash");
  EXPECT_EQ(tip->text(), L"hint/cash") << "set_text looks nothing up";
  // The skin's colour has three components; the alpha not given there becomes 255.
  EXPECT_EQ(tip->text_control().spot().color(), Kite::Color(10, 20, 30, 255));
}

TEST_F(TextTooltips, TheTextWrapsAtAThirdOfTheScreenOrTheMaximumWidth) {
  host.size = {1024, 768};
  // 60 words of 3 characters: 23 pixels each with the blank.
  std::wstring words;
  for (int i = 0; i < 60; ++i) words += L"abc ";
  auto tip = make_text_tooltip("root/tooltip", words);
  // Measures the lines as they are wrapped at the time of the call, so it can be used again after
  // the maximum width changes.
  const auto widest_line = [&] {
    TextSpot& spot = tip->text_control().spot();
    int widest = 0;
    for (int i = 0; i < spot.line_count(); ++i)
      widest = std::max(widest, font.StringWidth(spot.line_text(i)));
    return widest;
  };
  // A third of 1024 is 341. A full line leaves less room than another word with its blank would
  // take, 23 pixels, so the widest line must also exceed 341 - 24 = 317; this catches text wrapped
  // too early.
  EXPECT_LE(widest_line(), 341);
  EXPECT_GT(widest_line(), 341 - 24);
  // The text is wrapped again at once, with no draw in between, and the given maximum replaces the
  // third of the screen.
  tip->set_max_width(200);
  EXPECT_LE(widest_line(), 200);
  EXPECT_GT(widest_line(), 200 - 24);
  EXPECT_EQ(tip->dimensions(), tip->text_control().dimensions()) << "no border, padding or margin here";
}

TEST_F(TextTooltips, MarginsSurviveTheDrawAndBordersDoNotWidenIt) {
  CommonProperties properties(
      "<tooltip><border left=\"30\" top=\"4\" right=\"30\" bottom=\"4\"/>"
      "<padding left=\"2\" top=\"2\" right=\"2\" bottom=\"2\"/></tooltip>");
  auto image = frame_image();
  host.properties.images["root/tooltip"] = image.get();
  auto tip = make_text_tooltip("root/tooltip", L"Hi");
  // The margins are left, top, right and bottom, and add to the paddings of 2. The text therefore
  // starts at (2 + 1, 2 + 2) = (3, 4), and the tooltip is 8 wider and 10 higher than it. The
  // borders' 30 + 30 = 60 would widen a plain Tooltip but not this one.
  tip->set_margins(1, 2, 3, 4);
  const Dimensions text = tip->text_control().dimensions();
  const Dimensions size(text.width + 2 + 1 + 2 + 3, text.height + 2 + 2 + 2 + 4);
  EXPECT_EQ(tip->dimensions(), size);
  EXPECT_LT(size.width, 60);
  EXPECT_EQ(tip->text_control().position(), Point(3, 4));

  auto canvas = display_test::MakeOpaqueCanvas(60, 40, Argb(255, 0, 0, 0));
  Kite::Graphics g(canvas.get());
  root.control().add_child(*tip);
  tip->draw_into(g, 0, 0);
  EXPECT_EQ(tip->dimensions(), size) << "the draw lays it out as the text tooltip does";
  EXPECT_EQ(tip->text_control().position(), Point(3, 4));
  // The left padding goes from 2 to 5, so after the next draw the text starts at 5 + 1 = 6 and the
  // tooltip is 3 wider.
  properties.edit("root/tooltip/padding", "left", "5");
  tip->draw_into(g, 0, 0);
  EXPECT_EQ(tip->text_control().position(), Point(6, 4)) << "a padding edit keeps the margins";
  EXPECT_EQ(tip->dimensions(), Dimensions(size.width + 3, size.height));
}

TEST_F(TextTooltips, WithoutASkinFontTheSystemFontServes) {
  std::vector<std::string> asked;
  // Records each request as face, points, charset and the number of style flags set, so a final 0
  // means neither bold, italic nor underlined.
  Kite::SetSystemFontMaker([&](Kite::KiteAppBase*, const std::string& face, int points, int charset, bool bold,
                               bool italic, bool underline) -> Kite::Font* {
    asked.push_back(face + " " + std::to_string(points) + " " + std::to_string(charset) + " " +
                    std::to_string(bold + italic + underline));
    return new display_test::TestFont();
  });
  host.language.fonts.clear();
  auto tip = make_text_tooltip("root/tooltip", L"Hi");
  // The maker is set globally and refers to the local list, so it is removed as soon as the
  // tooltip is made and before an assertion can end the test.
  Kite::SetSystemFontMaker(nullptr);
  // One entry means the maker was asked a single time.
  EXPECT_EQ(asked, (std::vector<std::string>{"SansSerif 14 0 0"}));
  ASSERT_NE(tip->text_control().spot().font(), nullptr);
  EXPECT_EQ(tip->text_control().spot().font()->StringWidth(L"Hi"), 12) << "the font the maker made";
}

// Clicks reach the handler only on the tooltip and only when no control
// took the press before; every press is caught.
TEST_F(TextTooltips, AClickOnTheTooltipCallsItsHandler) {
  // Lies under the whole screen and records what reaches it. Its line ends in "(processed)" when
  // the press had already been consumed on arrival, which tells whether the tooltip took it.
  ProbeControl below("below", journal, 0, 0, 160, 120);
  root.control().add_child(below);
  auto tip = make_text_tooltip("root/tooltip", L"Hi");
  manager().SetPopupCommandWidget(&tip->widget());
  tip->set_position({50, 50});
  int clicks = 0;

  // What the control below the tooltip got of a press at (x, y).
  const auto press = [&](int x, int y) {
    // The move comes first and the journal is cleared after it, so the lines searched below come
    // from the press alone. The rfind call with position 0 tests whether a line starts with
    // "below".
    MoveMouse(x, y);
    journal.clear();
    Press(x, y);
    for (const std::string& line : journal)
      if (line.rfind("below", 0) == 0) return line;
    return std::string("nothing");
  };
  EXPECT_EQ(press(55, 55), "below select_press") << "no handler: caught but not consumed";
  tip->set_on_click([&] { ++clicks; });
  // The handler runs on the press itself; no release is sent.
  EXPECT_EQ(press(55, 55), "below select_press (processed)");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(press(20, 20), "below select_press") << "outside the tooltip";
  EXPECT_EQ(clicks, 1);

  // A control above the tooltip that took the press first keeps it.
  below.consumes = true;
  ProbeControl above("above", journal, 0, 0, 160, 120);
  above.consumes = true;
  manager().AddWidget(&above.widget());
  // In front of the popup, this control gets the press first and consumes it. The press still
  // travels on to the one below, marked as processed, but the tooltip's handler is not called.
  manager().BringToFront(&above.widget());
  EXPECT_EQ(press(55, 55), "below select_press (processed)");
  EXPECT_EQ(clicks, 1) << "already processed";
  manager().RemoveWidget(&above.widget());

  // An empty function removes the handler, and the tooltip again leaves the press unconsumed. The
  // control below still consumes, yet its line has no mark, since the mark tells the state on
  // arrival and not its own answer.
  tip->set_on_click({});
  EXPECT_EQ(press(55, 55), "below select_press");
  EXPECT_EQ(clicks, 1);
}

}  // namespace

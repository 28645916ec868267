// Skinned list boxes and their scroll bars: shortened lines, selection kept
// through removals, the scroll bar that exists only while the lines overflow,
// clicks and double clicks through the shared listener, the thumb's and the
// arrows' pictures under injected mouse input, and the drawing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corva/kite/screens/ListBox.hpp"
#include "corva/kite/screens/ScrollBar.hpp"
#include "corva/kite/screens/ScrollBarButton.hpp"
#include "platform/window_messages.hpp"
#include "toolkit/skinned_widget_test_support.hpp"

namespace {

using namespace corva::kite;
using namespace toolkit_test;
using display_test::Argb;

// Builds lists from a test skin and drives them with injected mouse messages. The skin must be
// complete before a list is constructed, so tests that need other values change it first. A list
// creates and removes its scroll bar itself as lines come and go, and the bar reports its state
// through the picture it currently shows. Mouse coordinates follow from one layout: a 100 × 60
// list at (10, 10) with a 10-pixel bar at its right edge.
class ListBoxes : public SkinnedWidgetsTest {
 protected:
  ListBoxes() {
    TestSkin& skin = host.language;
    skin.fonts["ui/list/font"] = &font;
    skin.set("ui/list", "position", "10 10");
    skin.set("ui/list", "dimensions", "100 60");
    skin.set("ui/list/scrollbar", "dimensions", "10 60");
    skin.set("ui/list/scrollbar/thumb", "dimensions", "10 12");
    const char* pictures[] = {"thumb_normal", "thumb_active", "thumb_selected"};
    for (int i = 0; i < 3; ++i) {
      thumbs.push_back(display_test::MakeImage(10, 12, Argb(255, 200, 60 * i, 0)));
      // The skin gets a bare pointer, while the vector owns the image. Growing the vector moves
      // only the owning pointers, so the addresses stay valid, and tests recognise a picture by
      // its address.
      skin.images[std::string("ui/list/scrollbar/") + pictures[i]] = thumbs.back().get();
    }
    const char* looks[] = {"normal", "active", "selected"};
    for (int i = 0; i < 3; ++i) {
      arrows.push_back(display_test::MakeImage(10, 10, Argb(255, 0, 200, 60 * i)));
      skin.images[std::string("ui/list/scrollbar/buttons/down/") + looks[i]] = arrows.back().get();
      // Both arrows share one picture per state, so the address tells the state but not which
      // arrow it is.
      skin.images[std::string("ui/list/scrollbar/buttons/up/") + looks[i]] = arrows.back().get();
    }
  }

  void AddLines(ListBox& list, int count) {
    for (int i = 0; i < count; ++i) list.add_line("line " + std::to_string(i));
  }
  // Null when the list has no bar or the bar is not the skinned kind, so tests assert the result
  // before using it.
  ScrollBar* BarOf(ListBox& list) { return dynamic_cast<ScrollBar*>(list.scrollbar); }

  std::vector<std::unique_ptr<Kite::MemoryImage>> thumbs;
  std::vector<std::unique_ptr<Kite::MemoryImage>> arrows;
};

TEST_F(ListBoxes, AWideTextIsShownShortenedWhileTheFullTextStaysReadable) {
  host.language.set("ui/list", "dimensions", "200 60");
  ListBox list(container(), "ui/list");
  // The test font is 6 pixels wide per character and a line may take 200 - 30 = 170. The shortened
  // text is 25 characters and three dots, 28 × 6 = 168; one more would need 174.
  const std::string wide(40, 'x');  // 240 pixels of the test font
  const std::string fitting(28, 'y');  // 168 pixels: within 200 - 30
  EXPECT_EQ(list.add_line(wide), 0);
  EXPECT_EQ(list.add_line(fitting), 1);
  list.add_line("\xC0\xE1");  // windows-1251
  EXPECT_EQ(list.GetStringAt(0), std::wstring(25, L'x') + L"...");
  EXPECT_EQ(list.line_text(0), std::wstring(40, L'x'));
  EXPECT_EQ(list.GetStringAt(1), std::wstring(28, L'y'));
  // Bytes C0 and E1 are a Cyrillic capital A and a small Be in windows-1251, so the line was
  // widened by that code page and not taken as Latin-1.
  EXPECT_EQ(list.line_text(2), L"\u0410\u0431");
}

// Where the skin places the scroll bar inside the list's width, a shortened
// line ends clear of it: it starts 4 pixels in and keeps 4 pixels free.
TEST_F(ListBoxes, AShortenedLineKeepsClearOfTheScrollBarsPlace) {
  host.language.set("ui/list", "dimensions", "200 60");
  host.language.set("ui/list/scrollbar", "position", "160 0");
  ListBox list(container(), "ui/list");
  list.add_line(std::string(40, 'x'));
  // A 26th character would make 156 pixels, and 4 + 156 + 4 = 164 would run under the bar.
  EXPECT_EQ(list.GetStringAt(0), std::wstring(22, L'x') + L"...") << "150 pixels: 4 + 150 + 4 = 158 < 160";
}

TEST_F(ListBoxes, RemovingLinesKeepsTheSelectionOnALine) {
  ListBox list(container(), "ui/list");
  AddLines(list, 3);
  list.set_selection(2);
  list.remove_line(2);
  EXPECT_EQ(list.selection(), 1) << "the selected last line gives way to the new last line";
  list.remove_line(7);
  EXPECT_EQ(list.GetLineCount(), 2) << "no such line";
  list.remove_line(0);
  EXPECT_EQ(list.selection(), 0);
  EXPECT_EQ(list.line_text(0), L"line 1");
  list.remove_line(0);
  // With the last line gone nothing can be selected, which the list reports as -1.
  EXPECT_EQ(list.selection(), -1);
}

TEST_F(ListBoxes, AScrollBarExistsExactlyWhileTheLinesOverflow) {
  ListBox list(container(), "ui/list");
  AddLines(list, 4);  // 4 × 11 + 8 = 52 of 60 pixels
  EXPECT_EQ(list.scrollbar, nullptr);
  // The fifth line needs 5 × 11 + 8 = 63 pixels of the 60 available, so the bar appears now.
  list.add_line("fifth");
  ScrollBar* bar = BarOf(list);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(list.children.size(), 1u);
  // The rectangle is relative to the list, since the bar is its child: 100 - 10 = 90.
  EXPECT_EQ(bar->GetRect(), Kite::Rect(90, 0, 10, 60)) << "at the list's right edge";
  // The bar's range is counted in lines, not pixels.
  EXPECT_EQ(bar->maximum, 5);
  list.add_line("sixth");
  EXPECT_EQ(list.scrollbar, bar) << "still the one scroll bar";
  EXPECT_EQ(list.children.size(), 1u);
  // Five lines still overflow after this removal. Only the next one, back to 52 pixels, lets the
  // bar go.
  list.remove_line(5);
  list.remove_line(4);
  EXPECT_EQ(list.scrollbar, nullptr) << "the lines fit again";
  AddLines(list, 3);
  ASSERT_NE(list.scrollbar, nullptr);
  // Clearing must remove the bar along with the lines, both from the scrollbar pointer and from
  // the list's children.
  list.clear();
  EXPECT_EQ(list.scrollbar, nullptr);
  EXPECT_TRUE(list.children.empty());
  EXPECT_EQ(list.GetLineCount(), 0);
}

TEST_F(ListBoxes, AClickSelectsAndADoubleClickOnlyReports) {
  ListBox list(container(), "ui/list");
  AddLines(list, 3);
  std::vector<int> selected;
  std::vector<int> opened;
  list.set_on_select([&](int line) { selected.push_back(line); });
  list.set_on_double_click([&](int line) { opened.push_back(line); });
  WidgetClick(30, 10 + 4 + 11 + 5);
  EXPECT_EQ(selected, std::vector<int>{1});
  EXPECT_EQ(list.selection(), 1);
  WidgetMove(30, 10 + 4 + 5);
  WidgetDoubleClick(30, 10 + 4 + 5);
  EXPECT_EQ(opened, std::vector<int>{0});
  EXPECT_EQ(selected, std::vector<int>{1}) << "a double click selects nothing";
  EXPECT_EQ(list.selection(), 1);
}

TEST_F(ListBoxes, ASkinWithoutFontFails) {
  host.language.fonts.clear();
  EXPECT_THAT(FailureOf([&] { ListBox list(container(), "ui/list"); }),
              testing::HasSubstr("Font resource not found: ui/list/font"));
  // A constructor that fails must not leave its widget behind, or the container would keep a
  // pointer to a list that was never completed.
  EXPECT_TRUE(container().children.empty());
}

TEST_F(ListBoxes, TheThumbShowsHoverAndDragAndTheListFollowsIt) {
  ListBox list(container(), "ui/list");
  // Eight lines need 8 × 11 + 8 = 96 pixels, well over 60, so the list has a bar with room to
  // scroll.
  AddLines(list, 8);
  ScrollBar* bar = BarOf(list);
  ASSERT_NE(bar, nullptr);
  // The bar lies at (100, 10) on the screen; its thumb, 12 high, below the 10-pixel arrow.
  EXPECT_EQ(bar->thumb_image(), thumbs[0].get());
  WidgetMove(105, 25);
  EXPECT_EQ(bar->thumb_image(), thumbs[1].get()) << "over the thumb";
  // The thumb covers y 20 to 31 and the lower arrow starts at 60, so 45 lies on the empty track
  // between them.
  WidgetMove(105, 45);
  EXPECT_EQ(bar->thumb_image(), thumbs[0].get()) << "beside it";
  WidgetMove(105, 25);
  Input(platform::WM_LBUTTONDOWN, 0, platform::make_lparam(105, 25));
  UpdateWidgets();
  EXPECT_EQ(bar->thumb_image(), thumbs[2].get()) << "dragged";
  Input(platform::WM_LBUTTONUP, 0, platform::make_lparam(105, 25));
  EXPECT_EQ(bar->thumb_image(), thumbs[1].get()) << "released over the thumb of a bar inside a moved list";

  Input(platform::WM_LBUTTONDOWN, 0, platform::make_lparam(105, 25));
  // Drags the thumb 14 pixels down with the button still held. The list must take over the bar's
  // value exactly, not a rounded one.
  Input(platform::WM_MOUSEMOVE, 0, platform::make_lparam(105, 39));
  EXPECT_GT(list.position, 0.0) << "the list scrolls with the thumb";
  EXPECT_EQ(list.position, bar->value);
  Input(platform::WM_LBUTTONUP, 0, platform::make_lparam(105, 39));
  // The list ends at x 110 and y 70, so this point is outside both the list and its bar.
  WidgetMove(150, 110);
  EXPECT_EQ(bar->thumb_image(), thumbs[0].get()) << "the mouse left the bar";
}

TEST_F(ListBoxes, ArrowsShowTheirPicturesAndScrollOneLine) {
  ListBox list(container(), "ui/list");
  AddLines(list, 8);
  // The engine's bar owns its buttons. The cast shows that the skinned kind was put in place of
  // the engine's own.
  auto* down = dynamic_cast<ScrollBarButton*>(list.scrollbar->downButton.get());
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->current_image(), arrows[0].get());
  // The lower arrow takes the bar's last 10 pixels, y 60 to 69 on the screen.
  WidgetMove(105, 65);
  EXPECT_EQ(down->current_image(), arrows[1].get());
  Input(platform::WM_LBUTTONDOWN, 0, platform::make_lparam(105, 65));
  EXPECT_EQ(down->current_image(), arrows[2].get());
  // Positions count lines, and the step is made on the press, before the button is released.
  EXPECT_EQ(list.position, 1.0);
  Input(platform::WM_LBUTTONUP, 0, platform::make_lparam(105, 65));
  EXPECT_EQ(down->current_image(), arrows[1].get());
  WidgetClick(105, 15);  // the up arrow
  EXPECT_EQ(list.position, 0.0);
  WidgetMove(150, 110);
  EXPECT_EQ(down->current_image(), arrows[0].get());
}

TEST_F(ListBoxes, ABarWithoutAFullSetOfThumbPicturesKeepsTheEngineThumb) {
  // One missing picture of the three is enough to turn skinning off for that part in every state,
  // so no state falls back to a mixed look. Both are removed before the list is built.
  host.language.images.erase("ui/list/scrollbar/thumb_active");
  host.language.images.erase("ui/list/scrollbar/buttons/down/selected");
  ListBox list(container(), "ui/list");
  AddLines(list, 8);
  ScrollBar* bar = BarOf(list);
  ASSERT_NE(bar, nullptr);
  auto* down = dynamic_cast<ScrollBarButton*>(bar->downButton.get());
  // The four points are the thumb, the empty track, the lower arrow and a place outside the list.
  for (const auto& [x, y] : {std::pair(105, 25), std::pair(105, 45), std::pair(105, 65), std::pair(150, 110)}) {
    WidgetMove(x, y);
    EXPECT_EQ(bar->thumb_image(), nullptr);
    EXPECT_EQ(down->current_image(), nullptr);
  }
  // The engine's bevelled thumb: a light grey face.
  EXPECT_EQ(display_test::PixelAt(DrawScreen(), 105, 25), Argb(255, 212, 212, 212));
}

TEST_F(ListBoxes, IsDrawnWithItsBackgroundLinesAndSkinnedScrollBar) {
  TestSkin& skin = host.language;
  // The skin keeps only pointers to these two images. Declared before the lists, they are
  // destroyed after them.
  auto background = display_test::MakeImage(100, 60, Argb(255, 20, 40, 90));
  auto bar_background = display_test::MakeImage(10, 60, Argb(255, 90, 90, 90));
  skin.images["ui/list/background"] = background.get();
  skin.images["ui/list/scrollbar/background"] = bar_background.get();
  skin.set("ui/list/text", "color", "230 230 230");
  skin.set("ui/list/select", "color", "0 160 0");
  skin.set("ui/list/select_text", "color", "255 255 0");
  ListBox list(container(), "ui/list");
  AddLines(list, 8);
  list.add_line(std::string(30, 'w'));
  list.set_selection(2);
  list.scrollbar->SetValue(1);
  skin.fonts["ui/plain/font"] = &font;
  skin.set("ui/plain", "position", "10 80");
  skin.set("ui/plain", "dimensions", "100 34");
  skin.set("ui/plain/background", "color", "60 0 0");
  skin.set("ui/plain/border", "color", "250 250 0");
  // The counterpart with plain colours instead of pictures. Two lines need 2 × 11 + 8 = 30 of its
  // 34 pixels, so it is drawn without a scroll bar.
  ListBox plain(container(), "ui/plain");
  plain.add_line("one");
  plain.add_line("two");
  EXPECT_EQ(DrawAndCompare("list_box"), "");
}

}  // namespace

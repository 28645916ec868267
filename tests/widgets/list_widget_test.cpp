/*
 * Fills list widgets and checks paging, sorting, scrolling, chained columns and drawing. A list
 * can be linked to a second one as an extra column; adding, sorting, removing and highlighting
 * then act on whole rows across both. Scrolling runs through the bar, which reports its position
 * to the list as its listener, or is set directly when a fractional position is wanted. Callbacks
 * are logged as text with the list's id, which shows the column that was clicked.
 */
#include <gtest/gtest.h>

#include "engine/ListListener.hpp"
#include "engine/ListWidget.hpp"
#include "engine/ScrollbarWidget.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;
using Lines = std::vector<std::wstring>;

class Clicks : public ListListener {
 public:
  void ListClicked(int id, int line, int clicks) override {
    log.push_back("click " + std::to_string(id) + " " + std::to_string(line) + " x" + std::to_string(clicks));
  }
  void ListHiliteChanged(int id, int oldIndex, int newIndex) override {
    log.push_back("hilite " + std::to_string(id) + " " + std::to_string(oldIndex) + ">" + std::to_string(newIndex));
  }
  void ListClosed(int id) override { log.push_back("closed " + std::to_string(id)); }
  std::vector<std::string> log;
};

class ListTest : public WidgetsTest {
 protected:
  ListTest() {
    // The row height is set before the resize because the page size is worked out from both.
    list.itemHeight = 20;
    list.Resize(10, 10, 80, 108);
    manager().AddWidget(&list);
  }
  display_test::TestFont font{glyphs.get()};
  Clicks clicks;
  ListWidget list{1, &font, &clicks};
};

// At 20 pixels a row, a height of 108 shows five rows and 27 shows one; the space left over does
// not count as part of a row.
TEST_F(ListTest, ThePageSizeFollowsTheHeight) {
  EXPECT_DOUBLE_EQ(list.pageSize, 5.0);
  list.Resize(10, 10, 80, 27);
  EXPECT_DOUBLE_EQ(list.pageSize, 1.0);
}

TEST_F(ListTest, AlphabeticalInsertionGoesAfterEqualLines) {
  for (const wchar_t* line : {L"a", L"b", L"c"}) list.AddLine(line, false);
  // AddLine returns the index it used: the new "b" goes behind the one at 1, so it gets 2 and "c"
  // moves to 3.
  EXPECT_EQ(list.AddLine(L"b", true), 2);
  EXPECT_EQ(list.AddLine(L"z", true), 4);
  EXPECT_EQ(list.lines, (Lines{L"a", L"b", L"b", L"c", L"z"}));
  EXPECT_EQ(list.FindLine(L"c"), 3);
  EXPECT_EQ(list.FindLine(L"x"), -1);
}

TEST_F(ListTest, NumericPlacesMakeNumbersSortAsNumbers) {
  // Compared as plain text, "10" and "100" would come before "7". Three places cover the longest
  // number, and the stored lines keep their original form.
  list.numericPlaces = 3;
  for (const wchar_t* line : {L"100", L"7", L"10"}) list.AddLine(line, false);
  list.Sort(true);
  EXPECT_EQ(list.lines, (Lines{L"7", L"10", L"100"}));
  list.Sort(false);
  EXPECT_EQ(list.lines, (Lines{L"100", L"10", L"7"}));
}

TEST_F(ListTest, AChainKeepsItsRowsAlignedAndHighlightsThemTogether) {
  ListWidget second(2, &font, &clicks);
  second.itemHeight = 20;
  second.Resize(90, 10, 60, 108);
  // The link is set in both directions, since changes to the first list go down to the second and
  // a hover over the second goes up to the first.
  list.childList = &second;
  second.parentList = &list;
  manager().AddWidget(&second);
  list.AddLine(L"beta", false);
  list.AddLine(L"alpha", false);
  // Lines added to the first list give the second a "-" in the same row, which SetLine then
  // replaces.
  EXPECT_EQ(second.lines, (Lines{L"-", L"-"}));
  second.SetLine(0, L"2");
  second.SetLine(1, L"1");
  MoveMouse(100, 35);  // row 1 of the second list
  EXPECT_EQ(list.highlightIndex, 1);
  EXPECT_EQ(second.highlightIndex, 1);
  list.Sort(true);  // by the first column, then the second
  EXPECT_EQ(second.lines, (Lines{L"1", L"2"}));
  Press(100, 35, ClickLeftDouble);
  EXPECT_EQ(clicks.log.back(), "click 2 1 x2");
  list.RemoveLine(0);
  EXPECT_EQ(second.lines, (Lines{L"2"}));
  // The second list is a local and must leave the manager before it is destroyed; removal also
  // triggers the closed callback.
  manager().RemoveWidget(&second);
  EXPECT_EQ(clicks.log.back(), "closed 2");
}

TEST_F(ListTest, TheWheelMovesTheBarByFiveLines) {
  ScrollbarWidget bar(3, &list);
  bar.ResizeBar(90, 10, 16, 108);
  list.scrollbar = &bar;
  for (int i = 0; i < 30; ++i) list.AddLine(std::to_wstring(i), false);
  list.Resize(10, 10, 80, 108);
  list.MouseWheel(-1);
  EXPECT_EQ(bar.value, 5);
  // A far larger turn again moves five lines, from 5 to 10, so only the direction of the wheel
  // counts.
  list.MouseWheel(-360);
  EXPECT_EQ(list.position, 10);
}

TEST_F(ListTest, LinesDrawAtTheirFractionalPositionWithSelectionAndHighlight) {
  for (const wchar_t* line : {L"one", L"two", L"three", L"four", L"five", L"six", L"seven"}) list.AddLine(line, false);
  list.ScrollPositionChanged(0, 2.5);
  list.SetSelected(3);
  MoveMouse(20, 10 + 14 + 10);  // over line 3 at y 14 in the list: selected and highlighted
  EXPECT_EQ(list.highlightIndex, 3);
  EXPECT_EQ(DrawAndCompare("list"), "");
  ASSERT_FALSE(font.drawn.empty());
  EXPECT_EQ(font.drawn[0].text, L"three");  // line 2 at y -6, clipped away
  const auto four = std::find_if(font.drawn.begin(), font.drawn.end(), [](auto& d) { return d.text == L"four"; });
  ASSERT_NE(four, font.drawn.end());
  EXPECT_EQ(four->color, display_test::Argb(255, 0, 192, 0));  // the highlight wins over the selection
}

}  // namespace
}  // namespace widget_test

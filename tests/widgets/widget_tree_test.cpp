#include <gtest/gtest.h>

#include "engine/Graphics.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;

class WidgetTreeTest : public WidgetsTest {
 protected:
  std::vector<Widget*> Order() { return {manager().children.begin(), manager().children.end()}; }
  Probe a{"a", &journal, 10, 10, 40, 40};
  Probe b{"b", &journal, 30, 30, 40, 40};
  Probe c{"c", &journal, 100, 10, 20, 20};
};

TEST_F(WidgetTreeTest, ZOrderKeepsHigherKeysAboveWhateverIsBroughtForward) {
  c.zOrder = 5;
  manager().AddWidget(&c);
  manager().AddWidget(&a);
  manager().AddWidget(&b);
  EXPECT_EQ(Order(), (std::vector<Widget*>{&a, &b, &c}));  // equal keys: the later one above
  manager().BringToBack(&b);
  EXPECT_EQ(Order(), (std::vector<Widget*>{&b, &a, &c}));
  manager().BringToFront(&b);
  EXPECT_EQ(Order(), (std::vector<Widget*>{&a, &b, &c}));
  // The reference has a higher key: c stays in its own place.
  a.zOrder = 9;
  manager().BringToFront(&a);
  manager().PutBehind(&c, &b);
  EXPECT_EQ(Order(), (std::vector<Widget*>{&b, &c, &a}));
  manager().AddWidget(&b);  // a second add changes nothing
  EXPECT_EQ(manager().children.size(), 3u);
}

TEST_F(WidgetTreeTest, AChildThatRemovesItselfDuringTheUpdatePassIsNotVisitedAgain) {
  manager().AddWidget(&a);
  manager().AddWidget(&b);
  manager().AddWidget(&c);
  a.onUpdate = [this] { manager().RemoveWidget(&a); };
  manager().UpdateFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a update", "b update", "c update"}));
  journal.clear();
  manager().UpdateFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"b update", "c update"}));
}

TEST_F(WidgetTreeTest, DirtyMarkingReachesOverlappingSiblingsAndStopsAtAnOpaqueCover) {
  Probe cover("cover", &journal, 0, 0, 160, 120);
  Probe under("under", &journal, 0, 0, 160, 120);
  manager().AddWidget(&under);
  manager().AddWidget(&cover);
  manager().AddWidget(&a);
  manager().AddWidget(&b);
  manager().DrawScreen();
  for (Widget* w : manager().children) EXPECT_FALSE(w->dirty);

  a.MarkDirty();
  EXPECT_TRUE(a.dirty);
  EXPECT_TRUE(b.dirty);  // above a and overlapping
  EXPECT_FALSE(cover.dirty);
  manager().DrawScreen();

  b.MarkDirtyFull();
  EXPECT_TRUE(a.dirty);  // overlaps b from below
  EXPECT_TRUE(cover.dirty);  // covers b completely: the walk stops there
  EXPECT_FALSE(under.dirty);
  manager().DrawScreen();

  manager().RemoveWidget(&b);
  EXPECT_TRUE(a.dirty);  // what b overlapped is drawn again
  EXPECT_TRUE(cover.dirty);
  manager().RemoveWidget(&cover);  // local widgets leave the tree before they go
  manager().RemoveWidget(&under);
}

TEST_F(WidgetTreeTest, ColoursGrowWithOpaqueBlackAndUnknownIndexesGiveTheDefault) {
  a.SetColor(5, Color(1, 2, 3));
  ASSERT_EQ(a.colors.size(), 6u);
  EXPECT_EQ(a.colors[4], Color(0, 0, 0, 255));
  EXPECT_EQ(a.GetColor(9), Color(0, 0, 0, 255));
  EXPECT_EQ(a.GetColor(9, Color(7, 7, 7)), Color(7, 7, 7));
}

TEST_F(WidgetTreeTest, DigitsAreCountedAndDrawnFromTheStrip) {
  for (auto [n, digits] : {std::pair{0, 1}, {9, 1}, {10, 2}, {12345, 5}}) EXPECT_EQ(a.CountDigits(n), digits) << n;
  // A strip of ten 2-pixel cells, digit d in grey d * 20.
  std::vector<std::uint32_t> strip;
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 20; ++x) strip.push_back(display_test::Argb(255, x / 2 * 20, x / 2 * 20, x / 2 * 20));
  auto image = display_test::MakeImage(20, 3, strip);
  Graphics g(screen.get());
  a.DrawDigitStrip(&g, 407, 1, 1, image.get(), 1);
  EXPECT_EQ(display_test::PixelAt(*screen, 1, 1), display_test::Argb(255, 80, 80, 80));
  EXPECT_EQ(display_test::PixelAt(*screen, 4, 1), display_test::Argb(255, 0, 0, 0));
  EXPECT_EQ(display_test::PixelAt(*screen, 7, 2), display_test::Argb(255, 140, 140, 140));
  EXPECT_EQ(display_test::PixelAt(*screen, 9, 1), display_test::Argb(255, 0, 0, 0));  // nothing after the last digit
}

TEST_F(WidgetTreeTest, NestedWidgetsDrawInTheirParentsOrderAndClip) {
  manager().AddWidget(&a);
  manager().AddWidget(&c);
  Probe inner("inner", &journal, 30, 30, 30, 30);  // sticks out of a: clipped at a's edge
  inner.SetColor(0, Color(255, 0, 0));
  a.AddWidget(&inner);
  c.SetVisible(false);
  EXPECT_EQ(DrawAndCompare("tree_nested"), "");
  a.RemoveWidget(&inner);
}

}  // namespace
}  // namespace widget_test

/*
 * Drags sliders and scrollbars with simulated mouse input and checks their values, their geometry
 * and what their listeners are told. A slider runs from 0 to 1 and reports only user input,
 * whereas a scrollbar counts in lines and reports calls to SetValue too. Held scrollbar presses
 * repeat on frame updates, so these tests run UpdateFrame a fixed number of times.
 */
#include <gtest/gtest.h>

#include "engine/ScrollListener.hpp"
#include "engine/ScrollbarWidget.hpp"
#include "engine/ScrollbuttonWidget.hpp"
#include "engine/Slider.hpp"
#include "engine/SliderListener.hpp"
#include "widgets/widget_test_support.hpp"

namespace widget_test {
namespace {

using namespace Kite;

// Listens to both kinds of widget and keeps just the values, in the order they were told.
class Values : public SliderListener, public ScrollListener {
 public:
  void SliderValueChanged(int, double value) override { seen.push_back(value); }
  void ScrollPositionChanged(int, double position) override { seen.push_back(position); }
  std::vector<double> seen;
};

class SliderTest : public WidgetsTest {
 protected:
  SliderTest() {
    slider.Resize(20, 20, 100, 20);
    manager().AddWidget(&slider);
  }
  // A 30 × 6 track of red, green and blue thirds; a 10 × 14 white thumb.
  std::unique_ptr<MemoryImage> track = [] {
    std::vector<std::uint32_t> pixels;
    for (int row = 0; row < 6; ++row)
      for (int x = 0; x < 30; ++x)
        pixels.push_back(x < 10 ? display_test::Argb(255, 255, 0, 0)
                                : x < 20 ? display_test::Argb(255, 0, 255, 0) : display_test::Argb(255, 0, 0, 255));
    return display_test::MakeImage(30, 6, pixels);
  }();
  std::unique_ptr<MemoryImage> thumb = display_test::MakeImage(10, 14, display_test::Argb(255, 255, 255, 255));
  Values values;
  // Declared after the images and the listener because its initializer takes their pointers;
  // members are built in declaration order.
  Slider slider{track.get(), thumb.get(), 4, &values};
};

TEST_F(SliderTest, APressOnTheTrackJumpsButTellsOnlyAtTheRelease) {
  // The thumb is centred on the pointer: 50 pixels into the slider puts its left edge at 45 of the
  // 90 it can travel.
  Press(70, 30);
  EXPECT_DOUBLE_EQ(slider.value, 0.5);
  EXPECT_TRUE(values.seen.empty());
  Release(70, 30);
  EXPECT_EQ(values.seen, (std::vector<double>{0.5}));
}

TEST_F(SliderTest, DraggingPinsAtTheEndsAndTellsOnlyChanges) {
  Press(22, 30);  // on the thumb at 0, grabbed 2 pixels in
  MoveMouse(67, 30);  // thumb left edge at 45 of 90
  MoveMouse(200, 30);
  MoveMouse(210, 30);
  Release(210, 30);
  EXPECT_EQ(values.seen, (std::vector<double>{0.5, 1.0, 1.0}));  // the release repeats the value
  // Values set from code are clamped to the range and not reported, so the count below stays at
  // three.
  slider.SetValue(-0.5);
  EXPECT_EQ(slider.value, 0.0);
  slider.SetValue(7);
  EXPECT_EQ(slider.value, 1.0);
  EXPECT_EQ(values.seen.size(), 3u);
}

TEST_F(SliderTest, TheTrackIsCapsAndClippedMiddlePieces) {
  // The thumb then starts about 22 pixels in and is 10 wide, which keeps it clear of the three
  // pixels probed below.
  slider.SetValue(0.25);
  EXPECT_EQ(DrawAndCompare("slider"), "");
  // Pieces of 10: left cap 0..9, eight middles up to 89, right cap 90..99.
  EXPECT_EQ(display_test::PixelAt(*screen, 20 + 5, 30), display_test::Argb(255, 255, 0, 0));
  EXPECT_EQ(display_test::PixelAt(*screen, 20 + 89, 30), display_test::Argb(255, 0, 255, 0));
  EXPECT_EQ(display_test::PixelAt(*screen, 20 + 90, 30), display_test::Argb(255, 0, 0, 255));
}

class ScrollbarTest : public WidgetsTest {
 protected:
  ScrollbarTest() {
    bar.ResizeBar(140, 0, 16, 232);  // buttons of 16: a track of 200
    manager().AddWidget(&bar);
  }
  Values values;
  ScrollbarWidget bar{2, &values};
};

// The thumb takes a tenth of the 200 pixel track, and the highest value is 100 - 10 = 90, so 45 is
// half of the 180 pixels left to travel. With a maximum of 1000 it would be 2 pixels and is raised
// to 8. A page larger than the maximum leaves no thumb and disables the bar and its buttons.
TEST_F(ScrollbarTest, TheThumbIsProportionalWithAMinimumAndClampsItsValue) {
  bar.SetMaximum(100);
  bar.SetPageSize(10);
  bar.SetValue(45);
  EXPECT_EQ(bar.GetThumbSize(), 20);
  EXPECT_EQ(bar.GetThumbPosition(), 90 + 16);
  bar.SetValue(-3);
  EXPECT_EQ(bar.value, 0);
  bar.SetValue(1000);
  EXPECT_EQ(bar.value, 90);
  bar.SetMaximum(1000);
  EXPECT_EQ(bar.GetThumbSize(), 8);
  bar.SetPageSize(2000);
  EXPECT_EQ(bar.GetThumbSize(), 0);
  EXPECT_EQ(bar.GetThumbPosition(), 16);
  EXPECT_TRUE(bar.disabled);
  EXPECT_TRUE(bar.upButton->disabled);
}

TEST_F(ScrollbarTest, HidingWhenIdleHidesAtOnceUntilTheNextChange) {
  bar.SetMaximum(100);
  bar.SetPageSize(10);
  bar.SetHideWhenIdle(true);
  EXPECT_FALSE(bar.visible);
  bar.SetValue(5);
  EXPECT_TRUE(bar.visible);
  EXPECT_TRUE(bar.downButton->visible);
}

TEST_F(ScrollbarTest, AHeldArrowStepsAtOnceAndThenFromTheTwentyFifthUpdate) {
  bar.SetMaximum(1000);
  bar.SetPageSize(10);
  // y 224 lies in the lower button, which covers 216 to 231.
  Press(148, 224);
  for (int i = 0; i < 100; ++i) manager().UpdateFrame();
  Release(148, 224);
  // One step comes from the press and one from each of the updates 25 to 100, which is 76 more.
  EXPECT_EQ(bar.value, 77);
}

TEST_F(ScrollbarTest, AHeldPressOnTheTrackPagesUntilTheThumbReachesThePointer) {
  bar.SetMaximum(100);
  bar.SetPageSize(10);
  values.seen.clear();
  // The thumb covers 16 to 35 at value 0, so the press below it pages down at once.
  Press(148, 200);
  EXPECT_EQ(bar.value, 10);
  EXPECT_EQ(bar.pagingMode, 2);
  EXPECT_EQ(DrawAndCompare("scrollbar_paging"), "");
  // Each page of 10 moves the thumb 20 pixels. At value 90 it covers 196 to 215, which includes
  // the pointer, and paging ends although the button is still held.
  for (int i = 0; i < 200; ++i) manager().UpdateFrame();
  EXPECT_EQ(bar.pagingMode, 0);
  EXPECT_EQ(bar.CompareWithThumb(148, 200), 0);
  Release(148, 200);
}

TEST_F(ScrollbarTest, SetValueTellsTheListenerEvenWhenNothingChanged) {
  bar.SetMaximum(100);
  bar.SetPageSize(10);
  values.seen.clear();
  bar.SetValue(0);
  // The value -3 itself is never reported: this call tells the listener 0 twice, after the single
  // 0 from the call before.
  bar.SetValue(-3);
  EXPECT_EQ(values.seen, (std::vector<double>{0, 0, 0}));  // the clamp told it once more
}

}  // namespace
}  // namespace widget_test

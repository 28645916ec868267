/*
 * Keeps a scroll position between 0 and maximum - pageSize and maps it to and from a thumb's
 * pixels on the track. Presses on the track, thumb drags and arrow buttons end in SetValue, which
 * clamps, tells the listener and marks the bar dirty. Update repeats a held track press while the
 * pointer stays on the same side of the thumb; the arrows report back through ButtonPressed and
 * ButtonHeld. Orientation has to be set before ResizeBar, since the layout depends on it.
 */
#include "engine/ScrollbarWidget.hpp"

#include <algorithm>

#include "engine/Graphics.hpp"
#include "engine/ScrollListener.hpp"
#include "engine/ScrollbuttonWidget.hpp"

namespace Kite {

namespace {

// Held presses repeat after this many updates.
constexpr int repeatDelay = 25;
constexpr int pagingRepeatRestart = 20;  // paging then repeats every 5 updates
constexpr int arrowRepeatRestart = 24;   // arrows then repeat every update

Color Grey(int level) { return Color(level, level, level); }

}  // namespace

// The bar and its arrows start disabled because the maximum is 0; ClampValue enables them once
// there is something to scroll. Step tells the arrows apart by the ids 0 and 1.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener) : id(id), listener(listener) {
  SetDisabled(true);
  upButton = std::make_unique<ScrollbuttonWidget>(0, this, 0);
  upButton->SetDisabled(true);
  downButton = std::make_unique<ScrollbuttonWidget>(1, this, 0);
  downButton->SetDisabled(true);
  AddWidget(upButton.get());
  AddWidget(downButton.get());
}

// The buttons are owned here, so they are taken out of the widget before their pointers are freed.
ScrollbarWidget::~ScrollbarWidget() {
  RemoveWidget(upButton.get());
  RemoveWidget(downButton.get());
}

void ScrollbarWidget::Notify() {
  if (listener != nullptr) listener->ScrollPositionChanged(id, value);
}

// Hiding takes effect at once, even with room to scroll; the next ClampValue decides visibility
// afresh. Turning it off does not show the bar again by itself.
void ScrollbarWidget::SetHideWhenIdle(bool hide) {
  hideWhenIdle = hide;
  if (!hide) return;
  SetVisible(false);
  downButton->SetVisible(false);
  upButton->SetVisible(false);
}

void ScrollbarWidget::SetMaximum(double newMaximum) {
  maximum = newMaximum;
  ClampValue();
  MarkDirty();
}

void ScrollbarWidget::SetPageSize(double newPageSize) {
  pageSize = newPageSize;
  ClampValue();
  MarkDirty();
}

// Notifies even when the value is unchanged, so a listener must accept repeats.
void ScrollbarWidget::SetValue(double newValue) {
  value = newValue;
  ClampValue();
  Notify();
  MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool isHorizontal) {
  horizontal = isHorizontal;
  upButton->horizontal = isHorizontal;
  downButton->horizontal = isHorizontal;
}

void ScrollbarWidget::ResizeBar(int newX, int newY, int newWidth, int newHeight) {
  Resize(newX, newY, newWidth, newHeight);
  if (horizontal) {
    upButton->Resize(0, 0, newHeight, newHeight);
    downButton->Resize(newWidth - newHeight, 0, newHeight, newHeight);
  } else {
    upButton->Resize(0, 0, newWidth, newWidth);
    downButton->Resize(0, newHeight - newWidth, newWidth, newWidth);
  }
}

// A remainder of up to one unit counts as the end, as does a page larger than the maximum.
bool ScrollbarWidget::IsAtEnd() { return maximum - pageSize - value <= 1.0; }

void ScrollbarWidget::ScrollToEnd() {
  value = maximum - pageSize;
  ClampValue();
  SetValue(value);
}

int ScrollbarWidget::ButtonLength() { return upButton->width; }

int ScrollbarWidget::GetTrackSize() { return (horizontal ? width : height) - 2 * ButtonLength(); }

// A vertical bar 16 wide and 200 high has a track of 168; with maximum 400 and page 100 the thumb
// is 42 long. It never shrinks below 8 pixels, and 0 means no thumb.
int ScrollbarWidget::GetThumbSize() {
  if (maximum < pageSize || maximum <= 0) return 0;
  return std::max(8, static_cast<int>(GetTrackSize() * pageSize / maximum + 0.5));
}

int ScrollbarWidget::GetThumbPosition() {
  // With nothing to scroll (maximum at or below the page) the thumb rests at the track's start.
  if (maximum <= pageSize) return ButtonLength();
  // In that bar, value 150 is half of 300, so half the travel of 126 plus the button's 16 gives
  // 79.
  return static_cast<int>((GetTrackSize() - GetThumbSize()) * value / (maximum - pageSize) + 0.5) + ButtonLength();
}

void ScrollbarWidget::ClampValue() {
  const double before = value;
  // The lower bound comes second so that it wins when the page exceeds the maximum: 50 - 80 gives
  // -30, then 0.
  if (value > maximum - pageSize) value = maximum - pageSize;
  if (value < 0) value = 0;
  const bool scrollable = maximum > pageSize;
  SetDisabled(!scrollable);
  upButton->SetDisabled(!scrollable);
  downButton->SetDisabled(!scrollable);
  if (hideWhenIdle) {
    SetVisible(scrollable);
    downButton->SetVisible(scrollable);
    upButton->SetVisible(scrollable);
  }
  if (value != before) Notify();
}

// Inverse of GetThumbPosition; positions off the track are left to SetValue to clamp.
void ScrollbarWidget::SetThumbPosition(int position) {
  const int travel = GetTrackSize() - GetThumbSize();
  // A thumb that fills the track cannot be moved.
  if (travel <= 0) return;
  SetValue((position - ButtonLength()) * (maximum - pageSize) / travel);
}

int ScrollbarWidget::CompareWithThumb(int mouseX, int mouseY) {
  const int along = horizontal ? mouseX : mouseY;
  const int position = GetThumbPosition();
  if (along < position) return -1;
  if (along >= position + GetThumbSize()) return 1;
  return 0;
}

void ScrollbarWidget::DrawThumb(Graphics* g, int thumbX, int thumbY, int thumbWidth, int thumbHeight) {
  DrawScrollBevel(g, thumbX, thumbY, thumbWidth, thumbHeight);
}

void ScrollbarWidget::Draw(Graphics* g) {
  const int thumbSize = GetThumbSize();
  const int thumbPosition = GetThumbPosition();
  const int length = horizontal ? width : height;
  const auto fill = [&](int from, int to) {
    if (horizontal)
      g->FillRect(from, 0, to - from, height);
    else
      g->FillRect(0, from, width, to - from);
  };
  g->SetColor(Grey(pagingMode == 1 ? 48 : 232));
  fill(0, thumbPosition);
  if (thumbSize > 0) {
    if (horizontal)
      DrawThumb(g, thumbPosition, 0, thumbSize, height);
    else
      DrawThumb(g, 0, thumbPosition, width, thumbSize);
  }
  g->SetColor(Grey(pagingMode == 2 ? 48 : 232));
  fill(thumbPosition + thumbSize, length);
}

void ScrollbarWidget::MouseDown(int mouseX, int mouseY, int, int) {
  if (!disabled) {
    switch (CompareWithThumb(mouseX, mouseY)) {
      case -1:
        SetValue(value - pageSize);
        pagingMode = 1;
        pagingCounter = 0;
        break;
      case 0:
        pressedOnThumb = true;
        thumbPositionAtPress = GetThumbPosition();
        pressX = mouseX;
        pressY = mouseY;
        break;
      default:
        SetValue(value + pageSize);
        pagingMode = 2;
        pagingCounter = 0;
        break;
    }
  }
  lastMouseX = mouseX;
  lastMouseY = mouseY;
}

// The thumb moves by the whole distance from the press, so rounding does not build up over a drag.
void ScrollbarWidget::MouseDrag(int mouseX, int mouseY) {
  if (pressedOnThumb)
    SetThumbPosition(thumbPositionAtPress + (horizontal ? mouseX - pressX : mouseY - pressY));
  lastMouseX = mouseX;
  lastMouseY = mouseY;
}

void ScrollbarWidget::MouseUp(int, int, int, int) {
  pagingMode = 0;
  pressedOnThumb = false;
  MarkDirty();
}

void ScrollbarWidget::Update() {
  Widget::Update();
  if (pagingMode == 0) return;
  // Paging ends, until a new press, once the thumb reaches the pointer or the pointer crosses it.
  const int reached = pagingMode == 1 ? -1 : 1;
  if (CompareWithThumb(lastMouseX, lastMouseY) != reached) {
    pagingMode = 0;
    MarkDirty();
    return;
  }
  if (++pagingCounter == repeatDelay) {
    SetValue(pagingMode == 1 ? value - pageSize : value + pageSize);
    pagingCounter = pagingRepeatRestart;
  }
}

void ScrollbarWidget::Step(int buttonId) { SetValue(buttonId == 0 ? value - 1.0 : value + 1.0); }

void ScrollbarWidget::ButtonPressed(int buttonId) {
  arrowCounter = 0;
  Step(buttonId);
}

// The 25th call steps; the count then restarts at 24, so each later call steps too.
void ScrollbarWidget::ButtonHeld(int buttonId) {
  if (++arrowCounter == repeatDelay) {
    Step(buttonId);
    arrowCounter = arrowRepeatRestart;
  }
}

}  // namespace Kite

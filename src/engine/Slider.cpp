/*
 * Turns mouse input into a value between 0 and 1 and draws it as a thumb on a track. ThumbPosition
 * maps the value to pixels for both hit testing and drawing; MouseDrag does the reverse with the
 * grab offset that MouseDown stored. A drag reports each change to the listener at once, while a
 * click on the track is reported on release.
 */
#include "engine/Slider.hpp"

#include <algorithm>

#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SliderListener.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : listener(listener), id(id), trackImage(trackImage), thumbImage(thumbImage) {}

int Slider::ThumbPosition() const {
  if (thumbImage == nullptr) return 0;
  // The thumb's near edge travels over the length that the thumb leaves free: width 200, thumb 20
  // and value 0.5 give 180 * 0.5 = 90.
  const int free = horizontal ? width - thumbImage->GetWidth() : height - thumbImage->GetHeight();
  return static_cast<int>(free * value);
}

bool Slider::OnThumb(int mouseX, int mouseY) const {
  if (thumbImage == nullptr) return false;
  const int along = horizontal ? mouseX : mouseY;
  const int size = horizontal ? thumbImage->GetWidth() : thumbImage->GetHeight();
  const int position = ThumbPosition();
  return position <= along && along < position + size;
}

void Slider::SetCursor(int cursor) {
  if (manager != nullptr && manager->app != nullptr) manager->app->SetCursor(cursor);
}

void Slider::SetValue(double newValue) {
  value = std::clamp(newValue, 0.0, 1.0);
  MarkDirtyFull();
}

void Slider::DrawTrack(Graphics* g) {
  if (horizontal) {
    const int pw = trackImage->GetWidth() / 3;
    const int ph = trackImage->GetHeight();
    if (pw <= 0) return;
    const int ty = (height - ph) / 2;
    g->DrawImage(trackImage, 0, ty, Rect(0, 0, pw, ph));
    Graphics middle(*g);
    middle.ClipRect(pw, ty, width - 2 * pw, ph);
    // The count rounds up so that the tiles fill the middle, and the clip cuts the surplus: width
    // 100 and pw 30 give 69 / 30 = 2 tiles for 40 pixels.
    for (int i = 0; i < (width - pw - 1) / pw; ++i) middle.DrawImage(trackImage, pw + i * pw, ty, Rect(pw, 0, pw, ph));
    g->DrawImage(trackImage, width - pw, ty, Rect(2 * pw, 0, pw, ph));
  } else {
    const int pw = trackImage->GetWidth();
    const int ph = trackImage->GetHeight() / 3;
    if (ph <= 0) return;
    g->DrawImage(trackImage, 0, 0, Rect(0, 0, pw, ph));
    Graphics middle(*g);
    middle.ClipRect(0, ph, pw, height - 2 * ph);
    for (int j = 0; j < (height - ph - 1) / ph; ++j) middle.DrawImage(trackImage, 0, ph + j * ph, Rect(0, ph, pw, ph));
    g->DrawImage(trackImage, 0, height - ph, Rect(0, 2 * ph, pw, ph));
  }
}

void Slider::Draw(Graphics* g) {
  if (trackImage != nullptr) DrawTrack(g);
  if (thumbImage == nullptr) return;
  if (horizontal)
    g->DrawImage(thumbImage, ThumbPosition(), (height - thumbImage->GetHeight()) / 2);
  else
    g->DrawImage(thumbImage, (width - thumbImage->GetWidth()) / 2, ThumbPosition());
}

void Slider::MouseLeave() {
  // Leaving in mid-drag keeps the drag cursor; MouseUp resets it.
  if (!dragging) SetCursor(0);
}

void Slider::MouseMove(int mouseX, int mouseY) { SetCursor(OnThumb(mouseX, mouseY) ? 2 : 0); }

void Slider::MouseDown(int mouseX, int mouseY, int) {
  if (OnThumb(mouseX, mouseY)) {
    SetCursor(2);
    dragging = true;
    // Keeps the grabbed point under the mouse: a thumb at 90 pressed at 95 stores 5, and with a
    // travel of 180 a drag to 131 gives 126 / 180 = 0.7. MouseDrag reads just the offset along the
    // axis.
    grabOffsetX = mouseX - ThumbPosition();
    grabOffsetY = mouseY - ThumbPosition();
  } else if (horizontal) {
    if (width > 0) SetValue(static_cast<double>(mouseX) / width);
  } else if (height > 0) {
    SetValue(static_cast<double>(mouseY) / height);
  }
}

void Slider::MouseUp(int, int) {
  dragging = false;
  SetCursor(0);
  // Sent on release even without a drag, which is how a click on the track reaches the listener.
  if (listener != nullptr) listener->SliderValueChanged(id, value);
}

void Slider::MouseDrag(int mouseX, int mouseY) {
  if (!dragging || thumbImage == nullptr) return;
  const int travel = horizontal ? width - thumbImage->GetWidth() : height - thumbImage->GetHeight();
  // A track no longer than the thumb leaves nothing to drag along.
  if (travel <= 0) return;
  const double dragged = horizontal ? mouseX - grabOffsetX : mouseY - grabOffsetY;
  const double newValue = std::clamp(dragged / travel, 0.0, 1.0);
  if (newValue == value) return;
  value = newValue;
  if (listener != nullptr) listener->SliderValueChanged(id, newValue);
  MarkDirtyFull();
}

}  // namespace Kite

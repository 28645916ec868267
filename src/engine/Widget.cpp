/*
 * Gives widgets their default behaviour: state changes, input handling and drawing helpers.
 * Changes of visibility, enabled state or rectangle return early when nothing differs; otherwise
 * they store the new state, mark the widget dirty and let the manager, if there is one, look at
 * the mouse again. Mouse input arrives as a click code that is split into button and click count
 * before the more detailed handler is called. The drawing helpers work in the widget's own
 * coordinates and report the area or result of what they drew.
 */
#include "engine/Widget.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

// Has to outlive the calls, because GetColor returns a reference to it for an index out of range.
const Color opaqueBlack(0, 0, 0, 255);
constexpr int VK_TAB = 9;
constexpr int VK_SHIFT = 16;

}  // namespace

// ClickMiddle is tested first, as the sign tests below would otherwise claim it. For other codes
// the sign picks the button and the size is the click count: -2 gives button 1 with 2 clicks, 2
// gives button 0 with 2 clicks.
void SplitClickCode(int clickCode, int& button, int& clickCount) {
  if (clickCode == ClickMiddle) {
    button = 2;
    clickCount = 1;
  } else if (clickCode < 0) {
    button = 1;
    clickCount = -clickCode;
  } else {
    button = 0;
    clickCount = clickCode;
  }
}

void Widget::SetVisible(bool isVisible) {
  if (isVisible == visible) return;
  visible = isVisible;
  if (visible)
    MarkDirty();
  else
    MarkDirtyFull();
  // Comes after the change, since the pointer may now be over a different widget.
  if (manager != nullptr) manager->RecheckMouse();
}

void Widget::SetColors(const int (*rows)[4], int count) {
  // Clearing first keeps colors beyond count from an earlier, longer set from surviving.
  colors.clear();
  for (int i = 0; i < count; ++i) SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
  MarkDirty();
}

void Widget::SetColors(const int (*rows)[3], int count) {
  colors.clear();
  for (int i = 0; i < count; ++i) SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2]));
  MarkDirty();
}

void Widget::SetColor(int index, const Color& color) {
  if (index < 0) return;
  // Setting index 5 of an empty list makes entries 0 to 4 opaque black, and GetColor then returns
  // those instead of the caller's default.
  if (static_cast<std::size_t>(index) >= colors.size()) colors.resize(static_cast<std::size_t>(index) + 1, opaqueBlack);
  colors[static_cast<std::size_t>(index)] = color;
  MarkDirty();
}

Color Widget::GetColor(int index, const Color& defaultColor) {
  if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return defaultColor;
  return colors[static_cast<std::size_t>(index)];
}

// The reference points into the color list, so do not keep it across SetColor or SetColors, which
// may move or clear the entries.
const Color& Widget::GetColor(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return opaqueBlack;
  return colors[static_cast<std::size_t>(index)];
}

void Widget::SetDisabled(bool isDisabled) {
  if (isDisabled == disabled) return;
  disabled = isDisabled;
  if (disabled && manager != nullptr) manager->ForgetWidget(this);
  MarkDirty();
  // Replays the last mouse position, so a widget enabled under a resting pointer need not wait for
  // a movement.
  if (!disabled && manager != nullptr && Contains(manager->lastMouseX, manager->lastMouseY))
    manager->TrackMouse(manager->lastMouseX, manager->lastMouseY);
}

void Widget::ShowHandCursor(bool show) {
  if (manager != nullptr && manager->app != nullptr) manager->app->SetCursor(show ? 1 : 0);
}

void Widget::Resize(const Rect& rect) { Resize(rect.x, rect.y, rect.width, rect.height); }

void Widget::Resize(int newX, int newY, int newWidth, int newHeight) {
  if (newX == x && newY == y && newWidth == width && newHeight == height) return;
  // Marked once while the fields hold the old rectangle and again below with the new one, so both
  // areas are covered. Keep the assignments between the two.
  MarkDirtyFull();
  x = newX;
  y = newY;
  width = newWidth;
  height = newHeight;
  MarkDirty();
  if (manager != nullptr) manager->RecheckMouse();
}

void Widget::Move(int newX, int newY) { Resize(newX, newY, width, height); }

void Widget::DrawDeferred(Graphics* g, int drawPriority) {
  (void)drawPriority;
  // Drops the priority, so a subclass that has no use for it overrides only the shorter form.
  DrawDeferred(g);
}

void Widget::KeyDown(int key) {
  if (key != VK_TAB || manager == nullptr) return;
  if (manager->IsKeyDown(VK_SHIFT)) {
    // At the end of the tab chain the link is null and the focus stays where it is.
    if (tabPrevious != nullptr) manager->SetFocus(tabPrevious);
  } else if (tabNext != nullptr) {
    manager->SetFocus(tabNext);
  }
}

void Widget::MouseDown(int, int, int, int) {}

void Widget::MouseDown(int mouseX, int mouseY, int clickCode) {
  int button = 0;
  int clickCount = 0;
  SplitClickCode(clickCode, button, clickCount);
  MouseDown(mouseX, mouseY, button, clickCount);
}

void Widget::MouseUp(int, int, int, int) {}

void Widget::MouseUp(int mouseX, int mouseY, int clickCode) {
  // The form without a button runs first, then the detailed one; a subclass overriding both gets
  // both calls.
  MouseUp(mouseX, mouseY);
  int button = 0;
  int clickCount = 0;
  SplitClickCode(clickCode, button, clickCount);
  MouseUp(mouseX, mouseY, button, clickCount);
}

Rect Widget::DrawCenteredShadowedLine(Graphics* g, int lineY, const std::wstring& text, const Color& color,
                                      const Color& shadowColor, const Point& shadowOffset) {
  Font* font = g->GetFont();
  if (font == nullptr) return Rect();
  const int textWidth = font->StringWidth(text);
  // Text wider than the widget sticks out evenly: width 100 and text 120 give -10.
  const int textX = (width - textWidth) / 2;
  // The shadow is drawn first so that the text covers it. The graphics keeps the text color
  // afterwards.
  g->SetColor(shadowColor);
  g->DrawString(text, textX + shadowOffset.x, lineY + shadowOffset.y);
  g->SetColor(color);
  g->DrawString(text, textX, lineY);
  // The rectangle covers text and shadow. An offset of (-2, 3) moves its left edge 2 to the left,
  // widens it by 2 and makes it 3 taller. lineY is the baseline, hence the ascent.
  return Rect(textX + std::min(shadowOffset.x, 0), lineY + std::min(shadowOffset.y, 0) - font->GetAscent(),
              textWidth + std::abs(shadowOffset.x), font->GetHeight() + std::abs(shadowOffset.y));
}

Rect Widget::DrawCenteredLine(Graphics* g, int lineY, const std::wstring& text) {
  Font* font = g->GetFont();
  if (font == nullptr) return Rect();
  const int textWidth = font->StringWidth(text);
  const int textX = (width - textWidth) / 2;
  g->DrawString(text, textX, lineY);
  return Rect(textX, lineY - font->GetAscent(), textWidth, font->GetHeight());
}

int Widget::DrawColoredString(Graphics* g, const std::wstring& text, int textX, int textY, int textWidth,
                              int justification, bool drawString, int offset, int length) {
  const bool tags = g->mColorTags;
  // Color tags are switched on for this one call, then the caller's setting is put back.
  g->mColorTags = true;
  const int result = g->WriteString(text, textX, textY, textWidth, justification, drawString, offset, length, -1);
  g->mColorTags = tags;
  return result;
}

int Widget::DrawColoredWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                               int justification) {
  const bool tags = g->mColorTags;
  g->mColorTags = true;
  const int result = g->WriteWordWrapped(rect, text, lineSpacing, justification, nullptr, -1, nullptr);
  g->mColorTags = tags;
  return result;
}

int Widget::MeasureWrappedHeight(Graphics* g, int wrapWidth, const std::wstring& text, int lineSpacing) {
  return g->GetWordWrappedHeight(wrapWidth, text, lineSpacing, nullptr);
}

int Widget::CountDigits(int n) {
  int digits = 1;
  // power is wider than int because for 2147483647 it must reach 10000000000 to end the loop. Zero
  // and negative numbers count as one digit.
  for (long long power = 10; power <= n; power *= 10) ++digits;
  return digits;
}

void Widget::DrawDigitStrip(Graphics* g, int n, int stripX, int stripY, Image* stripImage, int spacing) {
  if (n < 0 || stripImage == nullptr) return;
  const int cell = stripImage->GetWidth() / 10;
  const int digits = CountDigits(n);
  long long divisor = 1;
  // One power above the leading digit, as the loop divides before use: 305 starts at 1000, then
  // 100, 10 and 1 yield 3, 0 and 5.
  for (int i = 0; i < digits; ++i) divisor *= 10;
  for (int j = 0; j < digits; ++j) {
    divisor /= 10;
    const int digit = static_cast<int>(n / divisor % 10);
    const int cellX = stripX + j * (cell + spacing);
    // A fresh copy for each digit keeps one cell's clip from narrowing the next. The strip is
    // shifted so that the wanted cell lands in the clip: digit 3 with cells of 20 at cellX 100
    // draws the strip at 40.
    Graphics clipped(*g);
    clipped.ClipRect(cellX, stripY, cell, stripImage->GetHeight());
    clipped.DrawImage(stripImage, cellX - digit * cell, stripY);
  }
}

// Positive insets shrink the area and negative ones extend it: width 100 with left 5 and right 10
// leaves 85, starting at x + 5.
Rect Widget::GetHitRect() {
  return Rect(x + hitInsets.left, y + hitInsets.top, width - hitInsets.left - hitInsets.right,
              height - hitInsets.top - hitInsets.bottom);
}

}  // namespace Kite

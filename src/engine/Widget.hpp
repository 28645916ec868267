#pragma once

#include <string>
#include <vector>

#include "engine/Color.hpp"
#include "engine/WidgetContainer.hpp"

namespace Kite {

class Font;
class Image;

// An interactive element of the widget tree: visibility, enabled state, focus,
// the pressed and hovered state that the manager keeps, a colour table, hit
// insets, tab neighbours, and the input events the manager sends. Positions
// of the mouse events are local to the widget.
class Widget : public WidgetContainer {
 public:
  Widget() = default;

  void Update() override { WidgetContainer::Update(); }
  virtual void ZOrderChanged() {}
  virtual void SetVisible(bool isVisible);
  virtual void SetColors(const int (*rows)[4], int count);
  virtual void SetColors(const int (*rows)[3], int count);
  virtual void SetColor(int index, const Color& color);
  virtual Color GetColor(int index, const Color& defaultColor);
  virtual const Color& GetColor(int index);
  virtual void SetDisabled(bool isDisabled);
  virtual void ShowHandCursor(bool show);
  virtual void Resize(const Rect& rect);
  virtual void Resize(int newX, int newY, int newWidth, int newHeight);
  virtual void Move(int newX, int newY);
  virtual bool WantsFocus() { return wantsFocus; }
  virtual void DrawDeferred(Graphics* g, int drawPriority);
  virtual void DrawDeferred(Graphics* g) { (void)g; }
  virtual void GotFocus() { hasFocus = true; }
  virtual void LostFocus() { hasFocus = false; }
  virtual void KeyChar(wchar_t character) { (void)character; }
  virtual void KeyDown(int key);
  virtual void KeyUp(int key) { (void)key; }
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void MouseMove(int mouseX, int mouseY) { (void)mouseX, (void)mouseY; }
  virtual void MouseDown(int mouseX, int mouseY, int button, int clickCount);
  virtual void MouseDown(int mouseX, int mouseY, int clickCode);
  virtual void MouseUp(int mouseX, int mouseY, int button, int clickCount);
  virtual void MouseUp(int mouseX, int mouseY, int clickCode);
  virtual void MouseUp(int mouseX, int mouseY) { (void)mouseX, (void)mouseY; }
  virtual void MouseDrag(int mouseX, int mouseY) { (void)mouseX, (void)mouseY; }
  virtual void MouseWheel(int delta) { (void)delta; }
  // Whether a point in the widget's own coordinates belongs to its shape.
  virtual bool ContainsPixel(int localX, int localY) { return (void)localX, (void)localY, true; }
  virtual Rect DrawCenteredShadowedLine(Graphics* g, int lineY, const std::wstring& text, const Color& color,
                                        const Color& shadowColor, const Point& shadowOffset);
  virtual Rect DrawCenteredLine(Graphics* g, int lineY, const std::wstring& text);
  virtual int DrawColoredString(Graphics* g, const std::wstring& text, int textX, int textY, int textWidth,
                                int justification, bool drawString, int offset, int length);
  virtual int DrawColoredWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
                                 int justification);
  virtual int MeasureWrappedHeight(Graphics* g, int wrapWidth, const std::wstring& text, int lineSpacing);
  virtual int CountDigits(int n);
  // Digits of n from a strip image holding 0 to 9 side by side.
  virtual void DrawDigitStrip(Graphics* g, int n, int stripX, int stripY, Image* stripImage, int spacing);
  // In parent coordinates.
  virtual bool Contains(int px, int py) { return GetRect().Contains(px, py); }
  virtual Rect GetHitRect();

  bool visible = true;
  bool mouseVisible = true;
  bool disabled = false;
  bool hasFocus = false;
  bool isDown = false;
  bool isOver = false;
  bool hasTransparencies = false;
  std::vector<Color> colors;
  Insets hitInsets;
  bool showsHandCursor = false;
  bool wantsFocus = false;
  Widget* tabPrevious = nullptr;
  Widget* tabNext = nullptr;
};

// The click codes of the manager, and the button and click count they stand for.
enum ClickCode : int { ClickLeft = 1, ClickLeftDouble = 2, ClickRight = -1, ClickRightDouble = -2, ClickMiddle = 3 };
void SplitClickCode(int clickCode, int& button, int& clickCount);

}  // namespace Kite

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Font.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class EditListener;

// A one-line text field: a blinking cursor, mouse and Shift selection, word
// jumps and word selection, clipboard copy, cut and paste, one level of undo,
// an optional password mask, character and pixel-width limits and horizontal
// scrolling. Drawing, hit-testing, word selection and copying use the display
// text (the mask when there is a password character); editing uses the text.
class EditWidget : public Widget {
 public:
  enum ColorId : int { ColorBackground, ColorOutline, ColorText, ColorSelection, ColorSelectedText };

  struct WidthLimitFont {
    std::unique_ptr<Font> font;
    int maxPixels;
  };

  EditWidget(int id, EditListener* listener);
  ~EditWidget() override;

  virtual void ProcessKey(int key, wchar_t character);
  virtual void SelectWord();
  // Keeps a copy of the font, and of the width-limit font when one is given.
  virtual void SetFont(Font* newFont, Font* widthLimitFont);
  // Selects the whole new text.
  virtual void SetText(const std::wstring& newText, bool resetLeftPosition);
  virtual bool IsWordChar(wchar_t character);
  virtual int GetCharIndexAt(int mouseX, int mouseY);
  virtual void ScrollToCursor(bool bigJump);

  void ClearWidthLimitFonts() { widthLimitFonts.clear(); }
  void AddWidthLimitFont(Font* limitFont, int maxPixelsOfFont);
  const std::wstring& GetDisplayText();
  void TrimToPixelLimits();

  using Widget::MarkDirty;
  void MarkDirty() override;
  void Update() override;
  void Draw(Graphics* g) override;
  using Widget::Resize;
  void Resize(int newX, int newY, int newWidth, int newHeight) override;
  bool WantsFocus() override { return true; }
  void GotFocus() override;
  void LostFocus() override;
  void KeyChar(wchar_t character) override;
  void KeyDown(int key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  using Widget::MouseDown;
  using Widget::MouseUp;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseDrag(int mouseX, int mouseY) override;

  int id;
  std::wstring text;
  std::wstring displayText;
  std::unique_ptr<Font> font;
  std::vector<WidthLimitFont> widthLimitFonts;
  EditListener* listener;
  bool cursorShown = false;
  bool showSelectionWithoutFocus = false;
  bool doubleClickPending = false;
  int cursor = 0;
  int anchor = -1;
  int blinkCounter = 0;
  int blinkPeriod = 40;
  int leftPosition = 0;
  int maxChars = -1;
  int maxPixels = -1;
  wchar_t passwordChar = 0;
  std::wstring undoText;
  int undoCursor = 0;
  int undoAnchor = 0;
  int lastModified = 0;

 private:
  void EnsureFont();
  bool HasSelection() const { return anchor != -1 && anchor != cursor; }
  // Width of the first count characters of the display text.
  int DisplayWidth(int count);
  // The selection's ends, ordered and inside the text.
  void SelectionRange(int& from, int& to);
  void EraseSelection();
  void CopySelection();
  void Paste();
  void Backspace(bool& bigChange);
  void Delete(bool& bigChange);
  void MoveLeft(bool shift, bool ctrl);
  void MoveRight(bool shift, bool ctrl);
  void TypeCharacter(wchar_t character, bool& bigChange, bool& removeSelection);
  void SetCursor(int cursorKind);
};

}  // namespace Kite

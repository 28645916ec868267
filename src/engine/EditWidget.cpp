/*
 * Runs a one-line text field in which keyboard input meets in ProcessKey: it edits the text,
 * applies the limits, scrolls to the cursor, asks the listener about the result and then saves the
 * undo state. The cursor and the anchor are positions between characters; an anchor of -1 means no
 * selection, otherwise the selection lies between the two. The mouse handlers move the same pair
 * directly. Drawing and hit-testing measure the display text from leftPosition, the first
 * character shown.
 */
#include "engine/EditWidget.hpp"

#include <algorithm>
#include <cstdlib>

#include "corva/string_conversions.hpp"
#include "engine/EditListener.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/SystemFontMaker.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

constexpr int editColors[][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};

enum : int { VK_BACK = 8, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_END = 35, VK_HOME = 36 };
enum : int { VK_LEFT = 37, VK_RIGHT = 39, VK_DELETE = 46 };
enum : wchar_t { CharCopy = 3, CharBackspace = 8, CharPaste = 22, CharCut = 24, CharUndo = 26 };

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener) : id(id), listener(listener) { SetColors(editColors, 5); }

EditWidget::~EditWidget() = default;

void EditWidget::EnsureFont() {
  if (font == nullptr)
    font.reset(MakeSystemFont(manager != nullptr ? manager->app : nullptr, "Arial Unicode MS", 10, 0, false, false,
                              false));
}

void EditWidget::SetCursor(int cursorKind) {
  if (manager != nullptr && manager->app != nullptr) manager->app->SetCursor(cursorKind);
}

const std::wstring& EditWidget::GetDisplayText() {
  if (passwordChar == 0) return text;
  // The mask has one character for each character of the text, so cursor, anchor and leftPosition
  // index both strings alike.
  if (displayText.size() != text.size()) displayText.assign(text.size(), passwordChar);
  return displayText;
}

int EditWidget::DisplayWidth(int count) {
  EnsureFont();
  if (font == nullptr || count <= 0) return 0;
  const std::wstring& shown = GetDisplayText();
  return font->StringWidth(shown.substr(0, std::min<std::size_t>(static_cast<std::size_t>(count), shown.size())));
}

void EditWidget::SetFont(Font* newFont, Font* widthLimitFont) {
  font.reset(newFont != nullptr ? newFont->Duplicate() : nullptr);
  ClearWidthLimitFonts();
  // The -1 gives this font no limit of its own, so TrimToPixelLimits falls back to maxPixels for
  // it.
  if (widthLimitFont != nullptr) AddWidthLimitFont(widthLimitFont, -1);
}

void EditWidget::AddWidthLimitFont(Font* limitFont, int maxPixelsOfFont) {
  widthLimitFonts.push_back(WidthLimitFont{std::unique_ptr<Font>(limitFont->Duplicate()), maxPixelsOfFont});
}

void EditWidget::SetText(const std::wstring& newText, bool resetLeftPosition) {
  text = newText;
  cursor = static_cast<int>(text.size());
  // With the anchor at 0 and the cursor at the end, the next typed character replaces the whole
  // text. For an empty text both are 0, which HasSelection treats as no selection.
  anchor = 0;
  if (resetLeftPosition)
    leftPosition = 0;
  else
    ScrollToCursor(true);
  MarkDirty();
}

bool EditWidget::IsWordChar(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
         (c >= 0x0410 && c <= 0x044F) || c == L'_';
}

void EditWidget::SelectWord() {
  const std::wstring& shown = GetDisplayText();
  const int length = static_cast<int>(shown.size());
  if (cursor >= length) return;
  // The anchor walks back to the start of the word and the cursor stops on its last character,
  // then steps past it. In "ab cd" with the cursor at 3, the anchor stays at 3 and the cursor goes
  // to 4, then 5, which selects "cd".
  anchor = cursor;
  while (anchor > 0 && IsWordChar(shown[static_cast<std::size_t>(anchor - 1)])) --anchor;
  while (cursor < length - 1 && IsWordChar(shown[static_cast<std::size_t>(cursor + 1)])) ++cursor;
  ++cursor;
}

int EditWidget::GetCharIndexAt(int mouseX, int) {
  const int length = static_cast<int>(GetDisplayText().size());
  const int leftWidth = DisplayWidth(leftPosition);
  int result = 0;
  // The last character whose middle lies left of the mouse wins, and the cursor goes after it.
  // With characters 8 pixels wide and no scrolling, the thresholds are 9, 17 and 25, so a mouse at
  // 18 gives 2.
  for (int i = leftPosition; i < length; ++i) {
    const int lo = DisplayWidth(i) - leftWidth;
    const int hi = DisplayWidth(i + 1) - leftWidth;
    if (mouseX >= (lo + hi) / 2 + 5) result = i + 1;  // 5: the text's 4-pixel margin and a pixel
  }
  return result;
}

void EditWidget::ScrollToCursor(bool bigJump) {
  const int step = bigJump ? 10 : 1;
  // A big jump moves ten characters at a time, which leaves some text visible before the cursor:
  // with the cursor at 12 and leftPosition at 25, it goes to 15 and then 5. Scrolling left needs
  // no widths, so it works before a font exists.
  while (cursor < leftPosition) {
    leftPosition = std::max(0, leftPosition - step);
    MarkDirty();
  }
  if (font == nullptr) return;
  const int lastCharacter = static_cast<int>(GetDisplayText().size()) - 1;
  // The 8 is the 4-pixel margin on both sides. A field no wider than that has no room for text, so
  // it is not scrolled right.
  while (width > 8 && DisplayWidth(cursor) - DisplayWidth(leftPosition) >= width - 8) {
    const int next = std::min(lastCharacter, leftPosition + step);
    // A field narrower than its last character: scrolling stops there.
    if (next <= leftPosition) break;
    leftPosition = next;
    MarkDirty();
  }
}

void EditWidget::TrimToPixelLimits() {
  if (widthLimitFonts.empty()) {
    if (maxPixels <= 0 || font == nullptr) return;
    while (!text.empty() && font->StringWidth(text) > maxPixels) text.pop_back();
    return;
  }
  for (WidthLimitFont& limit : widthLimitFonts) {
    // A limit font's own positive limit comes before the field's. The text has to fit in each
    // limit font in turn, and the field's drawing font is not measured in that case.
    const int pixels = limit.maxPixels > 0 ? limit.maxPixels : maxPixels;
    if (pixels <= 0) continue;
    while (!text.empty() && limit.font->StringWidth(text) > pixels) text.pop_back();
  }
}

void EditWidget::SelectionRange(int& from, int& to) {
  const int length = static_cast<int>(text.size());
  // Limits can shorten the text while the anchor still points past its end, so both ends are
  // clamped before they reach erase or substr. An anchor of -1 would clamp to 0, hence callers
  // check HasSelection first.
  from = std::clamp(std::min(anchor, cursor), 0, length);
  to = std::clamp(std::max(anchor, cursor), 0, length);
}

void EditWidget::EraseSelection() {
  int from = 0;
  int to = 0;
  SelectionRange(from, to);
  text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  cursor = from;
  anchor = -1;
}

void EditWidget::CopySelection() {
  int from = 0;
  int to = 0;
  SelectionRange(from, to);
  const std::wstring copied = GetDisplayText().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  // The clipboard speaks the ANSI code page: convert explicitly, never
  // through the runtime's locale.
  if (manager != nullptr && manager->app != nullptr) manager->app->CopyToClipboard(corva::narrow_string(copied));
}

void EditWidget::Paste() {
  if (manager == nullptr || manager->app == nullptr) return;
  const std::wstring clipboard = corva::widen_string(manager->app->GetClipboard());
  if (clipboard.empty()) return;
  std::wstring pasted;
  for (wchar_t c : clipboard) {
    // Only the first line of the clipboard is taken, since the field holds one line. Characters
    // without width in the font, or refused by the listener, are dropped one by one and the rest
    // still go in.
    if (c == L'\r' || c == L'\n') break;
    if (font != nullptr && font->CharWidth(c) == 0) continue;
    if (listener != nullptr && !listener->AllowChar(id, c)) continue;
    pasted.push_back(c);
  }
  // Erasing comes first because it moves the cursor to the selection's start, where the insertion
  // belongs. Length limits are left to ProcessKey, which cuts from the end of the whole text.
  if (HasSelection()) EraseSelection();
  text.insert(static_cast<std::size_t>(cursor), pasted);
  cursor += static_cast<int>(pasted.size());
}

void EditWidget::Backspace(bool& bigChange) {
  if (text.empty()) return;
  if (HasSelection()) {
    EraseSelection();
    bigChange = true;
    return;
  }
  if (cursor > 0) text.erase(static_cast<std::size_t>(cursor - 1), 1);
  // At the start of the text this gives -1, which ProcessKey clamps back to 0.
  --cursor;
  anchor = -1;
  // A run of backspaces counts as one undo step. Going from 5 to 4 stores 3, so the next
  // backspace, arriving at 3, matches and sets no big change.
  if (cursor != lastModified) bigChange = true;
  lastModified = cursor - 1;
}

void EditWidget::Delete(bool& bigChange) {
  if (text.empty()) return;
  if (HasSelection()) {
    EraseSelection();
    bigChange = true;
    return;
  }
  if (cursor < static_cast<int>(text.size())) text.erase(static_cast<std::size_t>(cursor), 1);
  // Deleting forward leaves the cursor in place, so repeated deletes at one position match
  // lastModified and share an undo step.
  if (cursor != lastModified) bigChange = true;
  lastModified = cursor;
}

void EditWidget::MoveLeft(bool shift, bool ctrl) {
  const auto wordBefore = [this] { return IsWordChar(text[static_cast<std::size_t>(cursor - 1)]); };
  // Skips back over separators, then over the word before them: in "ab cd" the cursor goes from 3
  // to 2, then to 0. Testing cursor > 0 first keeps wordBefore from reading index -1.
  if (ctrl) {
    while (cursor > 0 && !wordBefore()) --cursor;
    while (cursor > 0 && wordBefore()) --cursor;
  } else if (shift || anchor == -1) {
    --cursor;
  } else {
    // A plain Left with a selection only collapses it to its left end.
    cursor = std::min(anchor, cursor);
  }
}

void EditWidget::MoveRight(bool shift, bool ctrl) {
  const int length = static_cast<int>(text.size());
  // Both loops look one character ahead and stop just before their target. In "ab cd" from 0, with
  // no selection, they stop at 1 and 2, and the increment below reaches 3, the start of the next
  // word.
  if (ctrl) {
    while (cursor < length - 1 && IsWordChar(text[static_cast<std::size_t>(cursor + 1)])) ++cursor;
    while (cursor < length - 1 && !IsWordChar(text[static_cast<std::size_t>(cursor + 1)])) ++cursor;
  }
  if (shift || anchor == -1)
    ++cursor;
  else
    cursor = std::max(anchor, cursor);
}

void EditWidget::TypeCharacter(wchar_t character, bool& bigChange, bool& removeSelection) {
  const std::wstring typed = character != 0 ? std::wstring(1, character) : std::wstring();
  EnsureFont();
  // Characters that the font gives no width are not inserted, and the selection survives them. Key
  // codes that have no branch in ProcessKey also come here, with character 0 and thus an empty
  // string.
  if (font == nullptr || font->StringWidth(typed) < 1) {
    removeSelection = false;
    return;
  }
  if (listener != nullptr && !listener->AllowChar(id, character)) {
    removeSelection = false;
    return;
  }
  if (HasSelection()) {
    EraseSelection();
    bigChange = true;
  } else {
    // Typing straight on continues the same undo step: a character typed at 5 stores 5 and moves
    // the cursor to 6, which is lastModified + 1 for the next one.
    if (cursor != lastModified + 1) bigChange = true;
    lastModified = cursor;
    anchor = -1;
  }
  text.insert(static_cast<std::size_t>(cursor), typed);
  ++cursor;
  ScrollToCursor(false);
}

void EditWidget::ProcessKey(int key, wchar_t character) {
  if (character == CharBackspace) return;  // backspace acts through its key code
  const bool shift = manager != nullptr && manager->IsKeyDown(VK_SHIFT);
  const bool ctrl = manager != nullptr && manager->IsKeyDown(VK_CONTROL);
  // A bare modifier stops here, before it can set an anchor or have the listener asked about the
  // text.
  if (key == VK_SHIFT || key == VK_CONTROL) return;
  bool bigChange = false;
  bool removeSelection = !shift;
  // Pins the selection's fixed end where the cursor stands before a Shift move. For a shifted
  // letter TypeCharacter clears it again.
  if (shift && anchor == -1) anchor = cursor;
  // This state serves two ends: it is restored when the listener refuses the new text, and it
  // becomes the undo state after a big change.
  const std::wstring oldText = text;
  const int oldCursor = cursor;
  const int oldAnchor = anchor;

  if (character == CharCopy) {
    if (HasSelection()) CopySelection();
    removeSelection = false;
  } else if (character == CharCut) {
    if (HasSelection()) {
      CopySelection();
      EraseSelection();
      bigChange = true;
    }
  } else if (character == CharPaste) {
    Paste();
    bigChange = true;
  } else if (character == CharUndo) {
    lastModified = -1;
    // Swapping instead of copying keeps the undone state, so a second undo brings it back.
    std::swap(text, undoText);
    std::swap(cursor, undoCursor);
    std::swap(anchor, undoAnchor);
    removeSelection = false;
  } else if (key == VK_BACK) {
    Backspace(bigChange);
  } else if (key == VK_DELETE) {
    Delete(bigChange);
  } else if (key == VK_HOME) {
    cursor = 0;
  } else if (key == VK_END) {
    cursor = static_cast<int>(text.size());
  } else if (key == VK_LEFT) {
    MoveLeft(shift, ctrl);
  } else if (key == VK_RIGHT) {
    MoveRight(shift, ctrl);
  } else if (key == VK_RETURN) {
    if (listener != nullptr) listener->EditTextEntered(id, text);
  } else {
    TypeCharacter(character, bigChange, removeSelection);
  }

  // The limits come before the clamp because they can leave the cursor past the end: with maxChars
  // 5, a sixth character typed at the end moves the cursor to 6, the text is cut to 5 and the
  // cursor returns to 5.
  if (maxChars != -1 && static_cast<int>(text.size()) > maxChars) text.resize(static_cast<std::size_t>(maxChars));
  TrimToPixelLimits();
  cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
  // Restarting the blink keeps the cursor visible while it moves.
  if (cursor != oldCursor) {
    blinkCounter = 0;
    cursorShown = true;
  }
  ScrollToCursor(true);
  if (removeSelection || anchor == cursor) anchor = -1;
  if (listener != nullptr && !listener->AllowText(id, text)) {
    text = oldText;
    cursor = oldCursor;
    anchor = oldAnchor;
  } else if (bigChange) {
    // Only a big change replaces the undo state, so a typed run keeps the text from before its
    // first character. An undo sets no big change, so its swapped state is not overwritten here.
    undoText = oldText;
    undoCursor = oldCursor;
    undoAnchor = oldAnchor;
  }
  MarkDirty();
}

void EditWidget::MarkDirty() {
  // A translucent field must redraw what lies under it.
  if (GetColor(ColorBackground).alpha == 255)
    Widget::MarkDirty();
  else
    MarkDirtyFull();
}

void EditWidget::Update() {
  Widget::Update();
  if (!hasFocus) return;
  // With a blinkPeriod of 40 the cursor flips on every 41st update.
  if (++blinkCounter > blinkPeriod) {
    MarkDirty();
    blinkCounter = 0;
    cursorShown = !cursorShown;
  }
}

void EditWidget::Draw(Graphics* g) {
  EnsureFont();
  g->SetColor(GetColor(ColorBackground));
  g->FillRect(0, 0, width, height);
  const int fontHeight = font != nullptr ? font->GetHeight() : 0;
  const int baseline = (height - fontHeight) / 2 + (font != nullptr ? font->GetAscent() : 0);
  const bool focused = hasFocus || showSelectionWithoutFocus;
  const std::wstring& shown = GetDisplayText();
  // The bound matters when the text was shortened below leftPosition, as substr throws for a start
  // past the end.
  const std::wstring visibleText = shown.substr(std::min<std::size_t>(static_cast<std::size_t>(leftPosition), shown.size()));
  // The first pass draws the text in its normal colour; the second draws the same string again,
  // clipped to the selection or the cursor, so a character can change colour partway through.
  for (int pass = 0; pass < 2; ++pass) {
    Graphics textGraphics(*g);
    textGraphics.SetFont(font.get());
    if (pass == 0) {
      textGraphics.ClipRect(4, 0, width - 8, height);
    } else {
      const int leftWidth = DisplayWidth(leftPosition);
      int cursorX = DisplayWidth(cursor) - leftWidth;
      // Without a selection the cursor is a strip 2 pixels wide. Its hidden phase moves cursorX by
      // 2 as well, which leaves a strip of width 0.
      int otherEnd = cursorX + 2;
      if (HasSelection()) otherEnd = DisplayWidth(anchor) - leftWidth;
      if (!cursorShown) cursorX += 2;
      const int limit = std::max(0, width - 8);
      cursorX = std::clamp(cursorX, 0, limit);
      otherEnd = std::clamp(otherEnd, 0, limit);
      textGraphics.ClipRect(4 + std::min(cursorX, otherEnd), (height - fontHeight) / 2, std::abs(otherEnd - cursorX),
                            fontHeight);
      if (focused) {
        textGraphics.SetColor(GetColor(ColorSelection));
        textGraphics.FillRect(0, 0, width, height);
      }
    }
    textGraphics.SetColor(GetColor(pass == 0 || !focused ? ColorText : ColorSelectedText));
    textGraphics.DrawString(visibleText, 4, baseline);
  }
  g->SetColor(GetColor(ColorOutline));
  g->DrawRect(0, 0, width - 1, height - 1);
}

void EditWidget::Resize(int newX, int newY, int newWidth, int newHeight) {
  Widget::Resize(newX, newY, newWidth, newHeight);
  // A narrower field could leave the cursor outside the visible part.
  ScrollToCursor(false);
}

void EditWidget::GotFocus() {
  Widget::GotFocus();
  cursorShown = true;
  blinkCounter = 0;
  MarkDirty();
}

void EditWidget::LostFocus() {
  Widget::LostFocus();
  cursorShown = false;
  MarkDirty();
}

void EditWidget::KeyChar(wchar_t character) {
  ProcessKey(0, character);
  Widget::KeyChar(character);
}

void EditWidget::KeyDown(int key) {
  // Letters arrive as characters.
  const bool letter = key >= 0x41 && key <= 0x5A;
  // A refusal by AllowKey skips only the editing; the base class still receives the key.
  if (!letter && (listener == nullptr || listener->AllowKey(id, key))) ProcessKey(key, 0);
  Widget::KeyDown(key);
}

void EditWidget::MouseEnter() { SetCursor(3); }

void EditWidget::MouseLeave() { SetCursor(0); }

void EditWidget::MouseDown(int mouseX, int mouseY, int, int clickCount) {
  anchor = -1;
  cursor = GetCharIndexAt(mouseX, mouseY);
  if (clickCount > 1) {
    doubleClickPending = true;
    SelectWord();
  }
  MarkDirty();
  ScrollToCursor(false);
}

void EditWidget::MouseUp(int mouseX, int mouseY, int, int) {
  if (anchor == cursor) anchor = -1;
  // Dragging between press and release may have changed the selection, so the word is selected
  // afresh at the release point.
  if (doubleClickPending) {
    anchor = -1;
    cursor = GetCharIndexAt(mouseX, mouseY);
    doubleClickPending = false;
    SelectWord();
  }
  MarkDirty();
}

void EditWidget::MouseDrag(int mouseX, int mouseY) {
  // The first drag step fixes the anchor where the press put the cursor.
  if (anchor == -1) anchor = cursor;
  cursor = GetCharIndexAt(mouseX, mouseY);
  MarkDirty();
  ScrollToCursor(false);
}

}  // namespace Kite

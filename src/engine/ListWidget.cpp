/*
 * Shows a scrolling column of text lines and reports clicks, highlight changes and its own removal
 * to a listener. Linked lists form a table in which one index means the same row in each column,
 * so inserting, removing, recolouring and sorting run over the chain through ForChain. Each list
 * keeps its lines and their colours in two vectors that must stay equally long. Mouse movement
 * sets the highlighted row, and a click then reports that row without looking at its own
 * coordinates. The wheel moves the scroll bar, while the position used for drawing and hit testing
 * changes in ScrollPositionChanged.
 */
#include "engine/ListWidget.hpp"

#include <algorithm>
#include <cwchar>
#include <numeric>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/ListListener.hpp"
#include "engine/ScrollbarWidget.hpp"
#include "engine/WidgetManager.hpp"

namespace Kite {

namespace {

// The order is that of ColorId: white background and outline, black text, green highlighted text,
// dark blue selection bar, white selected text.
constexpr int listColors[][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255}};
constexpr int wheelLines = 5;

// As zero-terminated wide strings, code unit by code unit.
int CompareLines(const std::wstring& a, const std::wstring& b) { return std::wcscmp(a.c_str(), b.c_str()); }

}  // namespace

// Without a font the item height is -1, which makes ItemHeight and Draw ask the font that is set
// at the time.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : id(id), font(font), listener(listener), itemHeight(font != nullptr ? font->GetHeight() : -1) {
  SetColors(listColors, 6);
}

ListWidget* ListWidget::TopOfChain() {
  ListWidget* top = this;
  while (top->parentList != nullptr) top = top->parentList;
  return top;
}

// Starts at the topmost parent whichever list is called, so a change made through any column
// reaches all of them. The links must not form a ring, or the walk would not end.
template <typename Change>
void ListWidget::ForChain(Change change) {
  for (ListWidget* list = TopOfChain(); list != nullptr; list = list->childList) change(*list);
}

// With an item height of -1 there must be a font by now.
int ListWidget::ItemHeight() { return itemHeight != -1 ? itemHeight : font->GetHeight(); }

void ListWidget::SetCursor(int cursor) {
  if (manager != nullptr && manager->app != nullptr) manager->app->SetCursor(cursor);
}

// Padding with zeros makes text comparison follow numeric order: with three places "7" becomes
// "007" and sorts before "012". The keys of the lists below are joined on, in front if
// sortFromChild is set; lists above do not count. The index must exist in each list visited.
std::wstring ListWidget::GetSortKey(int index) {
  std::wstring key = lines[static_cast<std::size_t>(index)];
  if (static_cast<int>(key.size()) < numericPlaces) key.insert(0, numericPlaces - key.size(), L'0');
  if (sortFromChild && childList != nullptr) return childList->GetSortKey(index) + key;
  if (childList != nullptr) return key + childList->GetSortKey(index);
  return key;
}

// Sorts a list of row numbers along with the keys, then rebuilds each column from it. Keys b, a, c
// in ascending order give the row numbers 1, 0, 2.
void ListWidget::Sort(bool ascending) {
  const int count = static_cast<int>(lines.size());
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::wstring> keys;
  for (int i = 0; i < count; ++i) keys.push_back(GetSortKey(i));
  // A bubble sort: equal keys never swap, so the order of equals is kept.
  for (int i = 1; i < count; ++i) {
    for (int j = 0; j < count - i; ++j) {
      const int compared = keys[j].compare(keys[j + 1]);
      if ((ascending && compared > 0) || (!ascending && compared < 0)) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(order[j], order[j + 1]);
      }
    }
  }
  ForChain([&order](ListWidget& list) {
    std::vector<std::wstring> sortedLines;
    std::vector<Color> sortedColors;
    for (int from : order) {
      // A shorter column has no such row and skips it.
      if (static_cast<std::size_t>(from) >= list.lines.size()) continue;
      sortedLines.push_back(list.lines[static_cast<std::size_t>(from)]);
      sortedColors.push_back(list.lineColors[static_cast<std::size_t>(from)]);
    }
    list.lines = std::move(sortedLines);
    list.lineColors = std::move(sortedColors);
    list.MarkDirty();
  });
}

std::wstring ListWidget::GetStringAt(int index) { return lines.at(static_cast<std::size_t>(index)); }

// The other columns get "-" in the new row, to be filled in with SetLine, so that rows stay
// aligned. All columns take this list's text colour for it.
void ListWidget::InsertAt(std::size_t index, const std::wstring& line) {
  const Color color = GetColor(ColorText);
  ForChain([&](ListWidget& list) {
    const std::size_t at = std::min(index, list.lines.size());
    list.lines.insert(list.lines.begin() + static_cast<std::ptrdiff_t>(at), &list == this ? line : L"-");
    list.lineColors.insert(list.lineColors.begin() + static_cast<std::ptrdiff_t>(at), color);
    list.MarkDirty();
  });
}

void ListWidget::SyncScrollMaximum() {
  if (scrollbar != nullptr) scrollbar->SetMaximum(static_cast<double>(lines.size()));
}

// Alphabetical insertion goes before the first greater line, so equal lines keep their order of
// arrival, and at the end if there is none. Adding "b" to "a", "c" returns 1. This gives a sorted
// list only if the lines were sorted before.
int ListWidget::AddLine(const std::wstring& line, bool alphabetical) {
  std::size_t index = lines.size();
  if (alphabetical) {
    const auto greater = std::find_if(lines.begin(), lines.end(),
                                      [&line](const std::wstring& existing) { return CompareLines(line, existing) < 0; });
    index = static_cast<std::size_t>(greater - lines.begin());
  }
  InsertAt(index, line);
  SyncScrollMaximum();
  return static_cast<int>(index);
}

// Changes this column alone; an index out of range throws.
void ListWidget::SetLine(int index, const std::wstring& line) {
  lines.at(static_cast<std::size_t>(index)) = line;
  MarkDirty();
}

int ListWidget::GetLineCount() { return static_cast<int>(lines.size()); }

int ListWidget::FindLine(const std::wstring& line) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (CompareLines(lines[i], line) == 0) return static_cast<int>(i);
  return -1;
}

// A line that is not found gives -1, which SetLineColor ignores.
void ListWidget::SetLineColorOf(const std::wstring& line, const Color& color) { SetLineColor(FindLine(line), color); }

void ListWidget::SetLineColor(int index, const Color& color) {
  if (index < 0 || index >= GetLineCount()) return;
  ForChain([index, &color](ListWidget& list) {
    if (static_cast<std::size_t>(index) < list.lineColors.size()) list.lineColors[static_cast<std::size_t>(index)] = color;
    list.MarkDirty();
  });
}

void ListWidget::RemoveLine(int index) {
  if (index == -1) return;
  ForChain([index](ListWidget& list) {
    // The return skips just this column; the walk goes on with the next.
    if (index < 0 || static_cast<std::size_t>(index) >= list.lines.size()) return;
    list.lines.erase(list.lines.begin() + index);
    list.lineColors.erase(list.lineColors.begin() + index);
    list.MarkDirty();
  });
  SyncScrollMaximum();
}

void ListWidget::RemoveAll() {
  ForChain([](ListWidget& list) {
    list.lines.clear();
    list.lineColors.clear();
    // Set directly, so listeners hear no highlight change.
    list.selectionIndex = -1;
    list.highlightIndex = -1;
    list.MarkDirty();
  });
  if (scrollbar != nullptr) scrollbar->SetMaximum(0);
}

int ListWidget::GetOptimalWidth() {
  int widest = 0;
  for (const std::wstring& line : lines) widest = std::max(widest, font->StringWidth(line));
  return widest + 16;
}

// The 8 pixels are the margins of 4 above and below that Draw leaves: ten lines of 12 need 128.
int ListWidget::GetOptimalHeight() { return ItemHeight() * GetLineCount() + 8; }

void ListWidget::SetSelected(int index) {
  ForChain([index](ListWidget& list) {
    list.selectionIndex = index;
    list.MarkDirty();
  });
}

// The new index is stored before the listener is called. Only this list changes, and marking it
// dirty is left to the caller.
void ListWidget::SetHighlight(int index, bool notify) {
  const int old = highlightIndex;
  highlightIndex = index;
  if (index != old && notify && listener != nullptr) listener->ListHiliteChanged(id, old, index);
}

void ListWidget::RemovedFromManager(WidgetManager* oldManager) {
  Widget::RemovedFromManager(oldManager);
  if (listener != nullptr) listener->ListClosed(id);
}

// Raising this list could otherwise leave it covering its child column and scroll bar.
void ListWidget::ZOrderChanged() {
  Widget::ZOrderChanged();
  if (manager == nullptr) return;
  if (childList != nullptr) manager->PutInFront(childList, this);
  if (scrollbar != nullptr) manager->PutInFront(scrollbar, this);
}

void ListWidget::Resize(int newX, int newY, int newWidth, int newHeight) {
  Widget::Resize(newX, newY, newWidth, newHeight);
  const int h = ItemHeight();
  // The page may hold a fraction of a line: height 100 with lines of 12 gives 92 / 12, about 7.67.
  // A list too low for one line counts as 1, and a zero line height is never divided by.
  pageSize = h + 8 < height && h > 0 ? static_cast<double>(height - 8) / h : 1;
  if (scrollbar != nullptr) scrollbar->SetPageSize(pageSize);
}

void ListWidget::MouseLeave() {
  ForChain([](ListWidget& list) {
    list.SetHighlight(-1, true);
    list.MarkDirty();
  });
  SetCursor(0);
}

void ListWidget::MouseMove(int, int mouseY) {
  const int h = ItemHeight();
  if (h <= 0) return;
  int index = static_cast<int>(static_cast<double>(mouseY - 4) / h + position);
  if (index < 0 || index >= GetLineCount()) index = -1;
  // Listeners thus hear of a change of line, not of each movement.
  if (index == highlightIndex) return;
  ForChain([index](ListWidget& list) {
    list.SetHighlight(index, true);
    list.MarkDirty();
  });
  SetCursor(index != -1 && handCursorWhenHighlighted ? 1 : 0);
}

void ListWidget::MouseDown(int, int, int, int clickCount) {
  if (highlightIndex != -1 && listener != nullptr) listener->ListClicked(id, highlightIndex, clickCount);
}

void ListWidget::MouseWheel(int delta) {
  if (scrollbar == nullptr || delta == 0) return;
  // A wheel turn moves five lines whatever its size; a positive delta goes towards the top.
  scrollbar->SetValue(delta > 0 ? scrollbar->value - wheelLines : scrollbar->value + wheelLines);
}

// Passed on to the child lists only, so lists above the one called keep their position.
void ListWidget::ScrollPositionChanged(int scrollId, double newPosition) {
  if (childList != nullptr) childList->ScrollPositionChanged(scrollId, newPosition);
  position = newPosition;
  MarkDirty();
}

void ListWidget::Draw(Graphics* g) {
  g->SetColor(GetColor(ColorBackground));
  g->FillRect(0, 0, width, height);
  Graphics text(*g);
  text.ClipRect(4, 4, width - 8, height - 8);
  text.SetFont(font);
  // The selection bar may reach the side edges, while text stays 4 pixels inside them, hence two
  // clipped copies.
  Graphics selection(*g);
  selection.ClipRect(0, 4, width, height - 8);

  const int first = static_cast<int>(position);
  const int last = std::min(static_cast<int>(position) + static_cast<int>(pageSize) + 1, GetLineCount() - 1);
  const int fontHeight = font != nullptr ? font->GetHeight() : 0;
  const int h = itemHeight == -1 ? fontHeight : itemHeight;
  // Centres the text in a taller line: item height 20 and font height 14 move it down by 3.
  const int offset = itemHeight == -1 ? 0 : (itemHeight - fontHeight) / 2;
  for (int i = std::max(first, 0); i <= last; ++i) {
    const int lineY = static_cast<int>((i - position) * h) + 4;
    if (i == selectionIndex || (i == highlightIndex && drawSelectionWhenHighlighted)) {
      selection.SetColor(GetColor(ColorSelection));
      selection.FillRect(0, lineY, width, h);
    }
    // The highlight colour wins over the selected one, and the latter is used only if the palette
    // has all six entries.
    if (i == highlightIndex)
      text.SetColor(GetColor(ColorHighlightText));
    else if (i == selectionIndex && colors.size() >= 6)
      text.SetColor(GetColor(ColorSelectedText));
    else
      text.SetColor(lineColors[static_cast<std::size_t>(i)]);
    // Without a font the bars are still drawn, just no text.
    if (font == nullptr) continue;
    const std::wstring& line = lines[static_cast<std::size_t>(i)];
    const int textWidth = font->StringWidth(line);
    // 0 is left, 1 centred and anything else right: a text 40 wide in a list 100 wide starts at 4,
    // 30 or 56.
    const int lineX = justification == 0 ? 4 : justification == 1 ? (width - textWidth) / 2 : width - textWidth - 4;
    text.DrawString(line, lineX, font->GetAscent() + lineY + offset);
  }
  // Drawn last, so the selection bar does not cover it.
  if (drawOutline) {
    g->SetColor(GetColor(ColorOutline));
    g->DrawRect(0, 0, width - 1, height - 1);
  }
}

}  // namespace Kite

#pragma once

#include <string>
#include <vector>

#include "engine/ScrollListener.hpp"
#include "engine/Widget.hpp"

namespace Kite {

class Font;
class ListListener;
class ScrollbarWidget;

// A column of text lines in one font with a highlighted line under the mouse,
// a selected line, per-line colours, alphabetical insertion and sorting, and
// scrolling through an attached scroll bar. Lists chained through their
// parent and child links are the columns of one table: every change of lines,
// colours, highlight, selection and position applies to the whole chain.
class ListWidget : public Widget, public ScrollListener {
 public:
  enum ColorId : int { ColorBackground, ColorOutline, ColorText, ColorHighlightText, ColorSelection, ColorSelectedText };

  ListWidget(int id, Font* font, ListListener* listener);

  virtual std::wstring GetSortKey(int index);
  virtual void Sort(bool ascending);
  virtual std::wstring GetStringAt(int index);
  virtual int AddLine(const std::wstring& line, bool alphabetical);
  virtual void SetLine(int index, const std::wstring& line);
  virtual int GetLineCount();
  virtual int FindLine(const std::wstring& line);
  virtual void SetLineColorOf(const std::wstring& line, const Color& color);
  virtual void SetLineColor(int index, const Color& color);
  virtual void RemoveLine(int index);
  virtual void RemoveAll();
  virtual int GetOptimalWidth();
  virtual int GetOptimalHeight();
  virtual void SetSelected(int index);
  void SetHighlight(int index, bool notify);

  void RemovedFromManager(WidgetManager* oldManager) override;
  void Draw(Graphics* g) override;
  void ZOrderChanged() override;
  void SetColor(int index, const Color& color) override { Widget::SetColor(index, color); }
  using Widget::Resize;
  void Resize(int newX, int newY, int newWidth, int newHeight) override;
  void MouseLeave() override;
  void MouseMove(int mouseX, int mouseY) override;
  using Widget::MouseDown;
  void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
  void MouseWheel(int delta) override;
  void ScrollPositionChanged(int scrollId, double newPosition) override;

  int id;
  Font* font;
  ScrollbarWidget* scrollbar = nullptr;
  int justification = 0;
  std::vector<std::wstring> lines;
  std::vector<Color> lineColors;
  double position = 0;
  double pageSize = 0;
  int highlightIndex = -1;
  int selectionIndex = -1;
  ListListener* listener;
  ListWidget* parentList = nullptr;
  ListWidget* childList = nullptr;
  bool sortFromChild = false;
  bool drawOutline = true;
  int numericPlaces = 0;
  int itemHeight;
  bool drawSelectionWhenHighlighted = false;
  bool handCursorWhenHighlighted = true;

 private:
  ListWidget* TopOfChain();
  template <typename Change>
  void ForChain(Change change);
  int ItemHeight();
  void SetCursor(int cursor);
  void InsertAt(std::size_t index, const std::wstring& line);
  void SyncScrollMaximum();
};

}  // namespace Kite

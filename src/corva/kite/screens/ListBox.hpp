#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ListWidget.hpp"

namespace corva::kite {

class ScrollBar;

// The engine's list dressed from the skin: font, place, background picture
// and colours. Lines too wide for it are shortened with "..." (the full texts
// stay readable; a shortened line keeps clear of the scroll bar), a click
// selects a line and a double click reports it, and a skinned scroll bar
// exists exactly while the lines do not fit. It is an engine widget, not a
// Control: it lives in the engine widget container it was given.
class ListBox : public Kite::ListWidget {
 public:
  // Raises the skin's font-not-found error without "<path>/font".
  ListBox(Kite::WidgetContainer& parent, const std::string& skin_path);
  ~ListBox() override;

  // The background picture first.
  void Draw(Kite::Graphics* g) override;
  void MouseLeave() override;

  // Selects the line and reports it.
  virtual void on_line_clicked(int line);
  virtual void on_line_double_clicked(int line);
  virtual void on_hilite_changed(int old_line, int new_line);
  // From "<path>/scrollbar".
  virtual std::shared_ptr<ScrollBar> create_scroll_bar();

  // The text in the ANSI code page; its index.
  int add_line(const std::string& text);
  // Keeps the selection on a line: the last one when it lay beyond the end.
  void remove_line(int index);
  void clear();
  // The full text, however the line is shown.
  std::wstring line_text(int index) const;
  // -1: none.
  int selection() const { return selectionIndex; }
  void set_selection(int line) { SetSelected(line); }
  void set_on_select(std::function<void(int)> handler);
  void set_on_double_click(std::function<void(int)> handler);
  void set_focus();

 private:
  struct Impl;
  void apply_skin(const std::string& skin_path);
  // The shown form of a text: shortened with "..." to the list's width less
  // 30 pixels, and clear of the place of the scroll bar where the skin has one.
  std::wstring fitted(const std::string& text);
  void update_scroll_bar();

  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::kite

/*
 * Draws a list in the look its skin path gives and keeps the full texts of its lines beside the
 * engine's list, which gets the shortened forms. One shared listener receives the engine's click
 * and highlight events, finds the box by widget id in the registry and calls its virtual handlers,
 * which update the selection and run the callbacks. Adding, removing and clearing change both
 * lists together, so that an index means the same line in both, and then create or drop the scroll
 * bar.
 */
#include "corva/kite/screens/ListBox.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "corva/kite/screens/ScrollBar.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "corva/kite/screens/skinned_widgets.hpp"
#include "corva/kite/screens/text_fitting.hpp"
#include "corva/string_conversions.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/ListListener.hpp"
#include "engine/WidgetManager.hpp"

namespace corva::kite {

namespace impl {

// The listener of every list box: finds it by its widget id.
class LBListener : public Kite::ListListener {
 public:
  void ListClicked(int id, int line, int clickCount) override;
  void ListHiliteChanged(int id, int old_line, int new_line) override;
};

}  // namespace impl

namespace {

using ListBoxRegistry = SkinnedWidgetRegistry<ListBox, impl::LBListener>;

ListBoxRegistry& list_boxes() { return ListBoxRegistry::instance(); }

// What a shortened line keeps free of the list's width.
constexpr int shortened_margin = 30;
// The list draws its lines this far in from its left edge.
constexpr int line_inset = 4;

}  // namespace

void impl::LBListener::ListClicked(int id, int line, int clickCount) {
  ListBox* box = list_boxes().find(id);
  // An event for an id that is not in the registry is dropped.
  if (box == nullptr) return;
  if (clickCount == 1) box->on_line_clicked(line);
  if (clickCount == 2) box->on_line_double_clicked(line);
}

void impl::LBListener::ListHiliteChanged(int id, int old_line, int new_line) {
  if (ListBox* box = list_boxes().find(id)) box->on_hilite_changed(old_line, new_line);
}

struct ListBox::Impl {
  Impl(Kite::WidgetContainer& parent, ListBox& owner, std::string skin_path)
      : skin_path(std::move(skin_path)), parent(parent, owner) {}

  std::string skin_path;
  Kite::Image* background = nullptr;
  std::function<void(int)> on_double_click;
  std::function<void(int)> on_select;
  // Full texts in the order of the engine's lines; line_text reads them here because the engine's
  // copy may be cut.
  std::vector<std::string> lines;
  ParentLink parent;
  std::shared_ptr<ScrollBar> scroll_bar;
};

ListBox::ListBox(Kite::WidgetContainer& parent, const std::string& skin_path)
    : Kite::ListWidget(list_boxes().next_id(), nullptr, &list_boxes().listener),
      impl_(std::make_unique<Impl>(parent, *this, skin_path)) {
  // impl_ must exist by now, since apply_skin stores the background in it. The box joins its
  // parent last, once it is dressed and registered.
  apply_skin(skin_path);
  list_boxes().enter(id, this);
  impl_->parent.attach();
}

ListBox::~ListBox() {
  // Leaves the registry first, so that the listener no longer finds a box that is being taken
  // apart.
  list_boxes().remove(id);
  // The scroll bar leaves the list while the list is whole.
  impl_->scroll_bar.reset();
  impl_.reset();
}

void ListBox::apply_skin(const std::string& skin_path) {
  ToolkitSkin& skin = toolkit_skin();
  font = skin.font(skin_path + "/font");
  place_by_skin(*this, skin_path);
  impl_->background = skin.find_image(skin_path + "/background");
  frame_colors_from_skin(*this, impl_->background != nullptr, skin_path);
  color_from_skin(*this, ColorText, skin_path + "/text");
  color_from_skin(*this, ColorHighlightText, skin_path + "/hilite");
  color_from_skin(*this, ColorSelection, skin_path + "/select");
  color_from_skin(*this, ColorSelectedText, skin_path + "/select_text");
}

void ListBox::Draw(Kite::Graphics* g) {
  if (impl_->background != nullptr) g->DrawImage(impl_->background, 0, 0);
  Kite::ListWidget::Draw(g);
}

void ListBox::MouseLeave() {
  Kite::ListWidget::MouseLeave();
  MarkDirty();
}

void ListBox::on_line_clicked(int line) {
  MarkDirty();
  // The selection is set before the callback runs, so a handler that asks for it gets the clicked
  // line.
  SetSelected(line);
  if (impl_->on_select) impl_->on_select(line);
}

void ListBox::on_line_double_clicked(int line) {
  if (impl_->on_double_click) impl_->on_double_click(line);
}

void ListBox::on_hilite_changed(int, int) { MarkDirty(); }

std::shared_ptr<ScrollBar> ListBox::create_scroll_bar() {
  return std::make_shared<ScrollBar>(impl_->skin_path + "/scrollbar");
}

// A line never runs under the scroll bar, which comes when later lines no
// longer fit: where the skin places one, lines keep clear of it.
std::wstring ListBox::fitted(const std::string& text) {
  const std::wstring full = widen_string(text);
  if (font == nullptr) return full;
  int room = width - shortened_margin;
  const std::string bar = impl_->skin_path + "/scrollbar";
  // The smaller limit wins: with a width of 200 and a scroll bar at x 170, the room is min(170,
  // 170 - 8) = 162 pixels; with the bar at 190 it stays 170.
  if (toolkit_skin().attribute_exist(bar, "position"))
    room = std::min(room, toolkit_skin().position(bar).x - 2 * line_inset);
  return cut_to_width(*font, full, room);
}

int ListBox::add_line(const std::string& text) {
  impl_->lines.push_back(text);
  const int index = AddLine(fitted(text), false);
  update_scroll_bar();
  return index;
}

void ListBox::remove_line(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= impl_->lines.size()) return;
  impl_->lines.erase(impl_->lines.begin() + index);
  RemoveLine(index);
  update_scroll_bar();
  const int count = GetLineCount();
  // An empty list has no selection. Otherwise an index past the end moves to the last line: with
  // four lines left and the index still 4, it becomes 3.
  if (count == 0)
    SetSelected(-1);
  else if (selectionIndex >= count)
    SetSelected(count - 1);
}

void ListBox::clear() {
  RemoveAll();
  impl_->lines.clear();
  update_scroll_bar();
}

std::wstring ListBox::line_text(int index) const {
  // A bad index throws std::out_of_range; a negative one becomes a huge unsigned value and throws
  // too.
  return widen_string(impl_->lines.at(static_cast<std::size_t>(index)));
}

void ListBox::set_on_select(std::function<void(int)> handler) { impl_->on_select = std::move(handler); }

void ListBox::set_on_double_click(std::function<void(int)> handler) { impl_->on_double_click = std::move(handler); }

void ListBox::set_focus() {
  if (manager != nullptr) manager->SetFocus(this);
}

void ListBox::update_scroll_bar() {
  // A list exactly as high as its lines need gets no bar. A bar that is still needed is kept, so
  // adding more lines does not build a new one.
  if (height < GetOptimalHeight()) {
    if (impl_->scroll_bar) return;
    impl_->scroll_bar = create_scroll_bar();
    impl_->scroll_bar->attach_to(*this);
  } else {
    impl_->scroll_bar.reset();
  }
}

}  // namespace corva::kite

/*
 * Replaces the engine bar's arrows, background and thumb with skin pictures and ties the bar to
 * one list at a time. Arrow buttons call scroll_up and scroll_down, which change the bar's value;
 * position changes reach the list through the nested listener, whose target is set only while
 * attached. Mouse events choose the thumb picture, and a redraw is requested when show_thumb
 * reports a change.
 */
#include "corva/kite/screens/ScrollBar.hpp"

#include "corva/kite/screens/ScrollBarButton.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/Graphics.hpp"
#include "engine/ListWidget.hpp"

namespace corva::kite {

void ScrollBar::SBListener::ScrollPositionChanged(int id, double position) {
  if (target != nullptr) target->ScrollPositionChanged(id, position);
}

ScrollBar::ScrollBar(const std::string& skin_path) : Kite::ScrollbarWidget(0, nullptr) {
  // The base constructor was given null because listener_, a member, is not yet constructed when
  // it runs.
  listener = &listener_;
  // The skinned arrows take the places of the engine's.
  RemoveWidget(upButton.get());
  RemoveWidget(downButton.get());
  // Assigning destroys the engine's button, so it had to leave the container first. The new button
  // adds itself to the bar in its own constructor.
  upButton = std::make_unique<ScrollBarButton>(*this, ScrollBarButton::type_up, skin_path + "/buttons/up");
  downButton = std::make_unique<ScrollBarButton>(*this, ScrollBarButton::type_down, skin_path + "/buttons/down");
  ToolkitSkin& skin = toolkit_skin();
  const math::Dimensions2<int> size = skin.dimensions(skin_path);
  ResizeBar(0, 0, size.width, size.height);
  if (skin.attribute_exist(skin_path + "/thumb", "dimensions"))
    thumb_length_ = skin.dimensions(skin_path + "/thumb").height;
  thumbs_.read(skin_path + "/thumb_normal", skin_path + "/thumb_active", skin_path + "/thumb_selected");
  background_ = skin.find_image(skin_path + "/background");
}

ScrollBar::~ScrollBar() { detach(); }

void ScrollBar::detach() {
  if (list_ == nullptr) return;
  list_->RemoveWidget(this);
  // Another bar may have taken the list over since, and its link must survive.
  if (list_->scrollbar == this) list_->scrollbar = nullptr;
  listener_.target = nullptr;
  list_ = nullptr;
}

void ScrollBar::attach_to(Kite::ListWidget& list) {
  // Leaving the old list also clears the listener's target, so a position reported during the
  // set-up below is not forwarded to either list.
  detach();
  // Flush with the right edge: a 16 wide bar in a 200 wide list sits at x 184. The height stays
  // the bar's own.
  ResizeBar(list.width - width, 0, width, height);
  SetMaximum(list.GetLineCount());
  SetPageSize(list.pageSize);
  list.scrollbar = this;
  listener_.target = &list;
  list_ = &list;
  list.AddWidget(this);
}

void ScrollBar::scroll_down() {
  if (list_ != nullptr) SetValue(value + 1.0);
}

void ScrollBar::scroll_up() {
  if (list_ != nullptr) SetValue(value - 1.0);
}

void ScrollBar::show_thumb(Kite::Image* image) {
  if (thumbs_.show(image)) MarkDirty();
}

Kite::Image* ScrollBar::thumb_under(int x, int y) {
  const int top = GetThumbPosition();
  // The far edges are excluded: a thumb at 30 with length 20 covers y 30 to 49.
  const bool on_thumb = x >= 0 && x < width && y >= top && y < top + GetThumbSize();
  return on_thumb ? thumbs_.active() : thumbs_.normal();
}

void ScrollBar::Update() {
  Kite::ScrollbarWidget::Update();
  // Repeated every tick during a drag, because MouseMove and MouseLeave put the hovered or normal
  // picture back.
  if (thumb_length_ != -1 && pressedOnThumb) show_thumb(thumbs_.selected());
}

void ScrollBar::Draw(Kite::Graphics* g) {
  if (background_ == nullptr) {
    Kite::ScrollbarWidget::Draw(g);
    return;
  }
  g->DrawImage(background_, 0, 0);
  DrawThumb(g, 0, GetThumbPosition(), width, GetThumbSize());
}

void ScrollBar::MouseLeave() { show_thumb(thumbs_.normal()); }

void ScrollBar::MouseMove(int x, int y) { show_thumb(thumb_under(x, y)); }

void ScrollBar::MouseUp(int x, int y, int button, int clickCount) {
  Kite::ScrollbarWidget::MouseUp(x, y, button, clickCount);
  // The manager hands a release over in the coordinates of the bar's parent
  // less the bar's own place; the thumb test wants the bar's own.
  const Kite::Point origin = GetAbsPos();
  show_thumb(thumb_under(x + this->x - origin.x, y + this->y - origin.y));
}

void ScrollBar::DrawThumb(Kite::Graphics* g, int thumbX, int thumbY, int thumbWidth, int thumbHeight) {
  if (thumbs_.current() != nullptr)
    g->DrawImage(thumbs_.current(), thumbX, thumbY);
  else
    Kite::ScrollbarWidget::DrawThumb(g, thumbX, thumbY, thumbWidth, thumbHeight);
}

// Drawing and the hover test both use this length, so the picture and its sensitive area agree.
int ScrollBar::GetThumbSize() { return thumb_length_ != -1 ? thumb_length_ : Kite::ScrollbarWidget::GetThumbSize(); }

}  // namespace corva::kite

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/screens/Control.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::kite {

// A control that draws a stretchable frame, nine pieces cut from the skin
// image named by its skin path, around one content control. Border widths
// (skin path + "/border") and paddings (skin path + "/padding") are tunable
// properties. The frame can be mirrored either way, and the tooltip is placed
// so that the corner on its tail side points at a spot (place_tooltip). The
// screen system shows it as the widget manager's popup while the cursor
// rests on the control that offered it. All frame work is lazy: the next
// draw rebuilds, lays out and moves the pieces as the edits ask.
class Tooltip : public Control {
 public:
  // Without a skin: no frame, borders and paddings 0.
  Tooltip();
  Tooltip(const std::string& skin_path, const std::string& property_manager_id);
  Tooltip(const std::string& skin_path, std::shared_ptr<Control> content, const std::string& property_manager_id);
  // Takes down the widget manager's popup when the tooltip hangs in one.
  ~Tooltip() override;

  void on_draw(Kite::Graphics& g) override;
  // The screen system took it down because the cursor moved off it.
  virtual void on_dismissed() {}

  // Becomes a child and is laid out at once.
  void set_content(std::shared_ptr<Control> content);
  const std::shared_ptr<Control>& content() const;
  // Places the content at the paddings and sizes the tooltip around it.
  void layout();
  // The content's size plus the paddings; the borders do not count.
  Dimensions content_extent() const;

  // Each call toggles: the paddings of the two sides swap and the frame is
  // drawn mirrored; the content keeps its orientation.
  void flip_horizontally();
  void flip_vertically();
  bool is_flipped_horizontally() const;
  bool is_flipped_vertically() const;

  int padding_left() const;
  int padding_top() const;
  int padding_right() const;
  int padding_bottom() const;
  float border_left() const;
  float border_top() const;
  float border_right() const;
  float border_bottom() const;

  // Whether its widget is the widget manager's popup now.
  bool is_popup() const;

  // Subtracted from the place the screen system computes for it.
  Point hover_offset() const { return hover_offset_; }
  void set_hover_offset(const Point& offset) { hover_offset_ = offset; }

  // What the tooltip must leave readable under it (its owner's prices, the
  // button under the pointer), asked for the point the pointer rests on each
  // time the screen system places it: the tooltip moves to the nearest
  // place on the screen that leaves them clear, sideways rather than up or
  // down.
  using ClearAreas = std::function<std::vector<math::Rectangle2<int>>(const Point& pointer)>;
  void set_clear_areas(ClearAreas areas) { clear_areas_ = std::move(areas); }
  std::vector<math::Rectangle2<int>> clear_areas(const Point& pointer) const;

 protected:
  // Moves the content to its place and sizes the tooltip around it; layout
  // runs it for a tooltip with content. Here: the content at the paddings,
  // the tooltip no smaller than its two borders.
  virtual void arrange_content(Control& content);

 private:
  class Impl;

  void update_frame();

  std::unique_ptr<Impl> impl_;
  Point last_content_position_;
  Dimensions last_content_size_;
  Point hover_offset_;
  ClearAreas clear_areas_;
};

// Where the tooltip's top-left corner goes relative to the point its tail
// points at: above the point unless flipped vertically, its right edge
// tail_offset pixels right of the point unless flipped horizontally (then
// its left edge tail_offset pixels left of it).
math::Point2<int> tooltip_offset(const std::shared_ptr<Tooltip>& tooltip, int tail_offset);
// The same for a tooltip of that size hanging below the point or not, right
// of it or not, whatever way it is flipped now.
math::Point2<int> tooltip_offset(const Control::Dimensions& size, bool below, bool right, int tail_offset);
void place_tooltip(const std::shared_ptr<Tooltip>& tooltip, const math::Point2<int>& target, int tail_offset);

}  // namespace corva::kite

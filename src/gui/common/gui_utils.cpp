/*
 * Small helpers for tooltips, editable positions, pixel and time values, and boxes. A control's
 * position goes through a ready-made holder, while a spot gets a generic holder with an updater
 * bound to that spot. The box functions return new boxes and leave the caller's own unchanged, so
 * one's result can be handed to the next.
 */
#include "gui/common/gui_utils.hpp"

#include <cmath>
#include <cstdio>

#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/kite/screens/Control.hpp"
#include "corva/kite/screens/ControlPositionPropertyHolder.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "gui/AnyValuePropertyHolder.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string tooltip_skin_path = "root/tooltip";
const std::string position_property = "position";

}  // namespace

void create_tooltip(kite::Control& control, const std::wstring& text) {
  const std::shared_ptr<kite::TextTooltip> tooltip = kite::make_text_tooltip(tooltip_skin_path, std::wstring());
  tooltip->set_text(text);
  control.set_tooltip(tooltip);
}

std::shared_ptr<properties::PropertyHolder> create_control_position_holder(kite::Control& control,
                                                                           const std::string& skin_path,
                                                                           const std::string& manager_id) {
  return std::make_shared<kite::ControlPositionPropertyHolder>(control, skin_path, manager_id);
}

std::shared_ptr<properties::PropertyHolder> create_spot_position_holder(kite::BasicSpot& spot,
                                                                        const math::Point2<int>& origin,
                                                                        const std::string& skin_path,
                                                                        const std::string& manager_id) {
  auto holder =
      std::make_shared<AnyValuePropertyHolder>(skin_path, position_property, origin, spot.dimensions(), manager_id);
  // The updater holds a reference to the spot, not a copy, so the spot must still be alive
  // whenever the updater runs.
  holder->get_point(position_property, {0, 0},
                    properties::make_property_value_updater<const math::Point2<int>&>(
                        [&spot](const math::Point2<int>& position) { spot.set_position(position); }));
  return holder;
}

std::array<float, 4> unpack_argb(std::uint32_t pixel) {
  // The shift binds tighter than the mask: 0x80FF4000 gives 128, 255, 64 and 0.
  auto byte = [pixel](int shift) { return static_cast<float>(pixel >> shift & 0xFF); };
  return {byte(24), byte(16), byte(8), byte(0)};
}

std::string format_minutes_seconds(std::uint64_t milliseconds) {
  // Whole seconds only, the rest is cut off: 3725999 ms is 3725 s, which is 62 minutes and 5
  // seconds and prints as "02:05".
  const std::uint64_t seconds = milliseconds / 1000;
  char text[24];
  std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(seconds / 60 % 60),
                static_cast<unsigned>(seconds % 60));
  return text;
}

math::Rectangle2<int> screen_box(const kite::Control& control) {
  return {control.absolute_position(), control.dimensions()};
}

math::Rectangle2<int> screen_box(const kite::Control& control, const kite::BasicSpot& spot) {
  const math::Point2<int> origin = control.absolute_position();
  // The spot's position counts from the control's corner, so the two are added.
  const math::Point2<int> at = spot.position();
  return {{origin.x + at.x, origin.y + at.y}, spot.dimensions()};
}

math::Rectangle2<int> enclosing_pixels(const math::Rectangle2<float>& box) {
  // Rounds outwards on each side: edges -0.5 and 2.1 become -1 and 3. A plain cast goes towards
  // zero and would cut off both partly covered pixels.
  return {static_cast<int>(std::floor(box.left)), static_cast<int>(std::floor(box.top)),
          static_cast<int>(std::ceil(box.right)), static_cast<int>(std::ceil(box.bottom))};
}

math::Rectangle2<int> joined_box(math::Rectangle2<int> a, const math::Rectangle2<int>& b) {
  // Taking in two opposite corners of b is enough to take in all of it; a is a copy, so the
  // caller's box stays as it was.
  return a.extend(b.position()).extend({b.right, b.bottom});
}

math::Rectangle2<int> moved_box(const math::Rectangle2<int>& box, const math::Point2<int>& by) {
  return {box.left + by.x, box.top + by.y, box.right + by.x, box.bottom + by.y};
}

}  // namespace corva::tidewell::gui

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace corva::properties {
class PropertyHolder;
}
namespace corva::kite {
class BasicSpot;
class Control;
}  // namespace corva::kite

namespace corva::tidewell::gui {

// Gives the control a text tooltip of the skin node "root/tooltip",
// replacing an earlier tooltip.
void create_tooltip(kite::Control& control, const std::wstring& text);

// Holders whose "position" property moves the control or the spot at once
// and after every edit in the property editor; the manager id is
// "common_property_manager_id" or "lang_property_manager_id". The caller keeps
// the holder for as long as the control or spot lives.
std::shared_ptr<properties::PropertyHolder> create_control_position_holder(kite::Control& control,
                                                                           const std::string& skin_path,
                                                                           const std::string& manager_id);
// The editor draws the spot's frame at the origin plus the stored point.
std::shared_ptr<properties::PropertyHolder> create_spot_position_holder(kite::BasicSpot& spot,
                                                                        const math::Point2<int>& origin,
                                                                        const std::string& skin_path,
                                                                        const std::string& manager_id);

// The bytes of a pixel 0xAARRGGBB as alpha, red, green and blue, each 0 to 255.
std::array<float, 4> unpack_argb(std::uint32_t pixel);

// "mm:ss", two digits each; the minutes wrap at an hour.
std::string format_minutes_seconds(std::uint64_t milliseconds);

// Where the control lies on the screen.
math::Rectangle2<int> screen_box(const kite::Control& control);
// Where a spot drawn by the control lies on the screen.
math::Rectangle2<int> screen_box(const kite::Control& control, const kite::BasicSpot& spot);
// The whole pixels a box of fractions touches.
math::Rectangle2<int> enclosing_pixels(const math::Rectangle2<float>& box);
// The box that takes in both.
math::Rectangle2<int> joined_box(math::Rectangle2<int> a, const math::Rectangle2<int>& b);
math::Rectangle2<int> moved_box(const math::Rectangle2<int>& box, const math::Point2<int>& by);

}  // namespace corva::tidewell::gui

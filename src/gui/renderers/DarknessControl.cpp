/*
 * Wraps a LightingSpot in a control laid over its parent. The setters and on_draw forward to the
 * spot, which keeps the state and does the drawing; the control adds that input passes through it,
 * by the transparency flag and by answering false to events.
 */
#include "gui/renderers/DarknessControl.hpp"

namespace corva::tidewell::gui {

DarknessControl::DarknessControl(kite::Control& parent, LightingSpot::DisplayIs3d display_is_3d)
    : BasicStatic(parent, ""), lighting_(std::make_unique<LightingSpot>(std::move(display_is_3d))) {
  // It lies over the whole scene: the mouse must reach what is under it.
  set_input_transparent(true);
}

DarknessControl::~DarknessControl() = default;

void DarknessControl::set_level_darkening(const std::string& file_path) { lighting_->set_level_darkening(file_path); }

void DarknessControl::set_torch_position(const math::Point2<int>& position) { lighting_->set_torch_position(position); }

LightingSpot& DarknessControl::lighting_spot() { return *lighting_; }

// The event is not claimed, whatever its kind.
kite::EventCatch DarknessControl::do_catch_event(kite::events::Event&) { return false; }

kite::EventProcessed DarknessControl::do_process_event(kite::events::Event&) { return false; }

void DarknessControl::on_draw(Kite::Graphics& g) { lighting_->draw(g); }

}  // namespace corva::tidewell::gui

#include "gui/controls/TutorialViewerControl.hpp"

#include <optional>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/PropertyValueUpdater.hpp"
#include "corva/kite/screens/events.hpp"
#include "engine/Graphics.hpp"
#include "gui/controls/TutorialBalloon.hpp"

namespace corva::tidewell::gui {

namespace {

using Point = math::Point2<int>;

bool has_node(const std::string& name) {
  const kite::KitePropertyManager* manager = kite::property_manager_by_id(kite::common_property_manager_id);
  return manager != nullptr && manager->find_properties(name) != nullptr;
}

}  // namespace

struct TutorialViewerControl::Impl {
  std::optional<Point> anchor;
  TutorialBalloon balloon;
  kite::a3d::AnimationRender restrict_animation;
  Box restrict_box;
  // Keep the box and its animation bound to their editable properties.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> restrict_holders;

  Impl(kite::Control& owner, std::optional<Point> anchor_point) : anchor(anchor_point), balloon(owner) {}

  bool restricts() const {
    return restrict_box.right - restrict_box.left > 0 && restrict_box.bottom - restrict_box.top > 0;
  }
  bool inside_restriction(const Point& p) const {
    return restrict_box.left <= p.x && p.x < restrict_box.right && restrict_box.top <= p.y && p.y < restrict_box.bottom;
  }

  // A new position moves the box and keeps its size; new dimensions size it.
  void bind_restriction(const std::string& path) {
    restrict_box = {};
    if (!has_node(path)) return;
    auto holder = std::make_shared<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
    holder->get_point("position", {0, 0},
                      properties::make_property_value_updater<const Point&>([this](const Point& at) {
                        restrict_box = {at.x, at.y, at.x + restrict_box.right - restrict_box.left,
                                        at.y + restrict_box.bottom - restrict_box.top};
                      }));
    holder->get_dimensions("dimensions", {0, 0},
                           properties::make_property_value_updater<const math::Dimensions2<int>&>(
                               [this](const math::Dimensions2<int>& size) {
                                 restrict_box.right = restrict_box.left + size.width;
                                 restrict_box.bottom = restrict_box.top + size.height;
                               }));
    restrict_holders.push_back(std::move(holder));
    bind_restriction_animation(path + "/animation");
  }

  void bind_restriction_animation(const std::string& path) {
    restrict_animation.set_animation(nullptr);
    if (!has_node(path)) return;
    kite::Skin& skin = *kite::properties_skin();
    const std::string file = skin.value(path, "path", "");
    if (file.empty()) return;
    restrict_animation.set_animation(skin.get_a3d_animation(core::data_path(file)));
    auto holder = std::make_shared<kite::KitePropertyHolder>(path, kite::common_property_manager_id);
    holder->get_point("position", {0, 0}, properties::make_property_value_updater<const Point&>([this](const Point& at) {
                        restrict_animation.set_position(static_cast<float>(at.x), static_cast<float>(at.y));
                      }));
    restrict_holders.push_back(std::move(holder));
  }

  void draw_restriction(Kite::Graphics& g) {
    if (restrict_animation.has_animation()) restrict_animation.render(g);
    if (!kite::config_keys::debug_draw_tutorial_restricted_input_box.value() || !restricts()) return;
    g.SetColor(Kite::Color(255, 0, 0));
    g.DrawRect(restrict_box.left, restrict_box.top, restrict_box.right - restrict_box.left - 1,
               restrict_box.bottom - restrict_box.top - 1);
  }
};

TutorialViewerControl::TutorialViewerControl() : impl_(std::make_unique<Impl>(*this, std::nullopt)) {}

TutorialViewerControl::TutorialViewerControl(const Point& anchor) : impl_(std::make_unique<Impl>(*this, anchor)) {}

TutorialViewerControl::~TutorialViewerControl() = default;

void TutorialViewerControl::update(float dt) {
  TutorialBalloon& balloon = impl_->balloon;
  balloon.advance_effects(dt);
  impl_->restrict_animation.update(dt);
  balloon.fly(dt);
}

void TutorialViewerControl::show(const std::string& action_id) {
  const std::string path = TutorialBalloon::action_path(action_id);
  TutorialBalloon& balloon = impl_->balloon;
  impl_->restrict_holders.clear();
  balloon.build(path);
  balloon.point_at(impl_->anchor ? *impl_->anchor : kite::properties_skin()->position(path + "/balloon"));
  balloon.keep_inside_owner();
  impl_->bind_restriction(path + "/restrict-input");
  balloon.start_fall();
  balloon.read_selection_boxes(path);
}

// What the hint asked for is over: the mouse is free while the balloon flies off.
void TutorialViewerControl::close() {
  impl_->balloon.start_closing();
  impl_->restrict_holders.clear();
  impl_->restrict_box = {};
}

bool TutorialViewerControl::is_closed() const { return impl_->balloon.closed(); }

kite::EventCatch TutorialViewerControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::CursorEvent*>(&event) != nullptr;
}

// A press on the balloon goes on to the scene like any other, unless the
// restriction swallows it.
kite::EventProcessed TutorialViewerControl::do_process_event(kite::events::Event& event) {
  const auto* cursor = dynamic_cast<kite::CursorEvent*>(&event);
  if (cursor == nullptr) return false;
  const Point at = local_point(cursor->position());
  const bool swallowed = impl_->restricts() && !impl_->inside_restriction(at);
  const bool press = dynamic_cast<kite::SelectPressEvent*>(&event) != nullptr;
  if (press && event.processed_by() == nullptr && impl_->balloon.hits_balloon(at)) notify_close_clicked();
  return swallowed;
}

void TutorialViewerControl::on_draw(Kite::Graphics& g) {
  impl_->balloon.draw_particles(g);
  impl_->draw_restriction(g);
}

void TutorialViewerControl::on_resized() { impl_->balloon.resize(dimensions()); }

const TutorialBalloon& TutorialViewerControl::balloon() const { return impl_->balloon; }

TutorialViewerControl::Box TutorialViewerControl::restrict_box() const { return impl_->restrict_box; }

}  // namespace corva::tidewell::gui

/*
 * Fades a picture over one lounge in and out as customers leave and come. Game actions only choose
 * the direction of the fade, the update moves the alpha by it, and the draw reads that alpha, so
 * an action shows its effect from the next update on. The lounge is held weakly: once it is gone,
 * actions match nothing, drawing stops and the link reports itself finished.
 */
#include "gui/renderers/BusyLoungeRendererLink.hpp"

#include <algorithm>
#include <string>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/kite/utils/drawing.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/renderers/scene_drawing.hpp"
#include "logic/Building.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_root = "root/game/busy-lounges-renderer";
constexpr float fade_speed = 1.0f;  // alpha per second

}  // namespace

struct BusyLoungeRendererLink::Impl {
  std::weak_ptr<logic::Building> lounge;
  std::shared_ptr<Kite::MemoryImage> image;
  math::Point2<int> offset;
  std::unique_ptr<kite::KitePropertyHolder> holder;
  float alpha = 0.0f;
  // Sign of the fade: 1 in, -1 out. It starts at 0, so the picture stays hidden until a customer
  // has left the lounge.
  int direction = 0;

  // The null test matters: with the lounge gone the lock gives null, and an action without a
  // building would otherwise compare equal to it.
  bool is_this_lounge(const std::shared_ptr<logic::Building>& building) const {
    return building && building == lounge.lock();
  }
};

BusyLoungeRendererLink::BusyLoungeRendererLink(const std::shared_ptr<logic::Building>& lounge)
    : impl_(std::make_unique<Impl>()) {
  impl_->lounge = lounge;
  if (const auto file = random_numbered_path(skin_root + "/images", "n_images", "%image_n%"))
    impl_->image = kite::properties_skin()->get_image(file->path);
  impl_->holder = std::make_unique<kite::KitePropertyHolder>(skin_root + "/offsets/" + lounge->name(),
                                                             kite::common_property_manager_id);
  // The updater is given the address of the offset, so that field must outlive the holder. It
  // does: members are destroyed in reverse order and the holder is declared after it.
  impl_->offset = impl_->holder->get_point("offset", {0, 0}, properties::make_value_updater(&impl_->offset));
}

BusyLoungeRendererLink::~BusyLoungeRendererLink() = default;

void BusyLoungeRendererLink::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::customer_visit_building:
      if (impl_->is_this_lounge(action.data<logic::GameActionCustomerVisitBuilding>().building)) impl_->direction = -1;
      break;
    case logic::customer_left_building:
      if (impl_->is_this_lounge(action.data<logic::GameActionCustomerLeftBuilding>().building)) impl_->direction = 1;
      break;
    case logic::customer_wants_to_leave:
      if (impl_->is_this_lounge(action.data<logic::GameActionCustomerWantsToLeave>().lounge)) impl_->direction = -1;
      break;
    default:
      break;
  }
}

// A lounge that is gone has nothing more to fade; keeping the link listening
// for the rest of the level would only grow the listener list.
bool BusyLoungeRendererLink::is_finished() { return impl_->lounge.expired(); }

void BusyLoungeRendererLink::on_update(float dt) {
  // The clamp lets the direction stay set after a fade has ended. A fade turned round midway goes
  // on from where it was: at alpha 0.4, fading out takes 0.4 seconds.
  impl_->alpha = std::clamp(impl_->alpha + static_cast<float>(impl_->direction) * fade_speed * dt, 0.0f, 1.0f);
}

void BusyLoungeRendererLink::on_draw(Kite::Graphics& g) {
  const auto lounge = impl_->lounge.lock();
  if (!lounge || impl_->alpha <= 0.0f) return;
  const math::Point2<int> p = math::round_to_point2({lounge->position().x, lounge->position().y});
  kite::draw_image_alpha(impl_->image.get(), &g, p.x + impl_->offset.x, p.y + impl_->offset.y, impl_->alpha, 0);
}

float BusyLoungeRendererLink::alpha() const { return impl_->alpha; }

}  // namespace corva::tidewell::gui

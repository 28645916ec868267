/*
 * Stacks copies of one animation at the shark, as many as the hits it has taken call for. The
 * constructor loads the animation and ties offset and distance to live properties. Each draw works
 * the number out again from the shark's current hits, so no count is stored here. The dive action
 * drops the animation and thereby ends the drawing, while is_finished waits until the shark itself
 * is gone.
 */
#include "gui/renderers/SharkHitsRendererLink.hpp"

#include <algorithm>

#include "animation/Animation.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "engine/Color.hpp"
#include "logic/GameAction.hpp"
#include "logic/Shark.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

// However the configuration is set, no more circles than a hit counter can
// sensibly stack.
constexpr int circle_limit = 64;

// Null without a skin or a "path" attribute at root; on_draw then simply shows nothing.
std::shared_ptr<kite::a3d::Animation> load_animation(const std::string& root) {
  kite::Skin* skin = kite::properties_skin();
  if (!skin || !skin->attribute_exist(root, "path")) return nullptr;
  return skin->get_a3d_animation(skin->path(root));
}

}  // namespace

// The property updaters write to addresses inside this struct, so it must not move; it lives on
// the heap behind impl_. The holder is declared last and thus destroyed first, before the fields
// it feeds.
struct SharkHitsRendererLink::Impl {
  std::weak_ptr<logic::Shark> shark;
  std::shared_ptr<kite::a3d::Animation> animation;
  math::Point2<int> offset;
  int distance = 0;
  std::unique_ptr<kite::KitePropertyHolder> holder;
};

SharkHitsRendererLink::SharkHitsRendererLink(const std::string& root, const std::shared_ptr<logic::Shark>& shark)
    : impl_(std::make_unique<Impl>()) {
  impl_->shark = shark;
  impl_->animation = load_animation(root);
  impl_->holder = std::make_unique<kite::KitePropertyHolder>(root, kite::common_property_manager_id);
  impl_->offset = impl_->holder->get_point("offset", {0, 0}, properties::make_value_updater(&impl_->offset));
  impl_->distance = impl_->holder->get_int("distance", 0, properties::make_value_updater(&impl_->distance));
}

SharkHitsRendererLink::~SharkHitsRendererLink() = default;

void SharkHitsRendererLink::on_game_action(const logic::GameAction& action) {
  if (action.kind() != logic::shark_wants_to_dive) return;
  const auto shark = impl_->shark.lock();
  // The action can name another shark, whose dive must leave these circles alone.
  if (shark && action.data<logic::GameActionSharkWantsToDive>().shark == shark) impl_->animation.reset();
}

bool SharkHitsRendererLink::is_finished() { return impl_->shark.expired(); }

// A shark that can take no hit fills none (instead of dividing by zero).
int shark_hit_steps(const logic::Shark& shark) {
  if (shark.max_hits() <= 0 || shark.hits() <= 0) return 0;
  const int most = std::clamp(logic::config_keys::game_shark_max_n_circles.value(), 0, circle_limit);
  const double share = static_cast<double>(shark.hits()) / static_cast<double>(shark.max_hits());
  // Truncation keeps the last circle for the full limit: with 3 steps, 2 of 4 hits give 1.5 and so
  // 1 circle, 3 of 4 give 2, and 4 of 4 give 3. Hits beyond the limit count as a share of 1.
  return std::min(static_cast<int>(std::min(share, 1.0) * most), most);
}

int SharkHitsRendererLink::circle_count() const {
  const auto shark = impl_->shark.lock();
  return shark ? shark_hit_steps(*shark) : 0;
}

void SharkHitsRendererLink::on_draw(Kite::Graphics& g) {
  const auto shark = impl_->shark.lock();
  if (!shark || !impl_->animation) return;
  float x = shark->position().x + static_cast<float>(impl_->offset.x);
  float y = shark->position().y + static_cast<float>(impl_->offset.y);
  for (int i = circle_count(); i > 0; --i) {
    impl_->animation->render_at(g, x, y, 0.0f, 1.0f, Kite::Color(255, 255, 255, 255), -1);
    y += static_cast<float>(impl_->distance);
  }
}

}  // namespace corva::tidewell::gui

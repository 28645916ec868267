/*
 * Holds one trail animation per direction and works with the one that fits the seller at the
 * moment. shown, update and draw all ask Impl::moving, which goes from the game to the seller to
 * his trajectory controller and gives null if one is missing or he is not moving. update sets the
 * position and the time, so it has to run before draw for the trail to lie at the seller.
 */
#include "gui/controls/SellerSpeedBonusEffectView.hpp"

#include <map>
#include <string>

#include "animation/AnimationRender.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "logic/Game.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

// Never returns null: without a skin or a path the render stays without an animation, so the
// entries of the map can be dereferenced.
std::shared_ptr<kite::a3d::AnimationRender> load_render(const std::string& node) {
  auto render = std::make_shared<kite::a3d::AnimationRender>();
  kite::Skin* skin = kite::properties_skin();
  if (!skin) return render;
  if (!skin->value(node, "path", "").empty()) render->set_animation(skin->get_a3d_animation(skin->path(node)));
  render->set_mirrored(skin->bool_value(node, "mirrored", false));
  return render;
}

}  // namespace

struct SellerSpeedBonusEffectView::Impl {
  std::map<SubjectAnimationDirectionId, std::shared_ptr<kite::a3d::AnimationRender>> renders;

  // The render of the moving seller's direction; null while he stands still
  // or faces no known direction.
  kite::a3d::AnimationRender* moving(const logic::Game* game) const {
    const auto seller = game ? game->seller() : nullptr;
    const auto controller = seller ? subject_trajectory_controller(*seller) : nullptr;
    if (!controller || !controller->is_moving()) return nullptr;
    const auto found = renders.find(static_cast<SubjectAnimationDirectionId>(controller->direction()));
    return found == renders.end() ? nullptr : found->second.get();
  }
};

SellerSpeedBonusEffectView::SellerSpeedBonusEffectView(logic::Game* game, core::Session* session)
    : BonusEffectViewBase(game, session), impl_(std::make_unique<Impl>()) {
  const std::string node = bonus_effect_skin_path(logic::bonus::bonus_seller_speed) + "/";
  for (auto direction = direction_up; direction != direction_count; increment_enum(direction))
    impl_->renders.emplace(direction, load_render(node + name_of(direction)));
}

SellerSpeedBonusEffectView::~SellerSpeedBonusEffectView() = default;

const kite::a3d::AnimationRender* SellerSpeedBonusEffectView::shown() const { return impl_->moving(game); }

const kite::a3d::AnimationRender& SellerSpeedBonusEffectView::animation_of(
    SubjectAnimationDirectionId direction) const {
  // The lookup throws std::out_of_range for a direction without a render, such as direction_count.
  return *impl_->renders.at(direction);
}

void SellerSpeedBonusEffectView::update(float dt) {
  kite::a3d::AnimationRender* render = impl_->moving(game);
  if (!render) return;
  // A non-null render means that moving found a game and a seller, so neither is checked again.
  const auto position = game->seller()->position();
  render->set_position(position.x, position.y);
  // Only the current direction's animation advances; the others keep their time until the seller
  // turns their way.
  render->update(dt);
}

void SellerSpeedBonusEffectView::draw(Kite::Graphics& graphics) {
  if (kite::a3d::AnimationRender* render = impl_->moving(game)) render->render(graphics);
}

}  // namespace corva::tidewell::gui

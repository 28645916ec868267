/*
 * Keeps one running animation per frightening shark and drives it from game actions. A shark's
 * choice of a customer adds an entry to the effects map, while letting go, diving or the end of
 * the bonus removes it. Between those actions, update drops the entries of sharks that no longer
 * exist and advances the rest, and draw renders what is left. The loaded animation is shared, but
 * each entry has its own render and so its own place, mirroring and progress.
 */
#include "gui/controls/SharkFearEffectRenderer.hpp"

#include <map>
#include <string>

#include "animation/Animation.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "corva/math/Vector2.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

[[maybe_unused]] LogChannel channel("Main.SharkFearEffectRenderer", log_channel_info, 0);

const std::string animation_path = "root/game/shark-fear-effect-renderer/animation";

// Gives null when there is no skin or the skin names no path; frighten then adds no effects, and
// the rest of the renderer works on an empty map.
std::shared_ptr<kite::a3d::Animation> load_animation() {
  kite::Skin* skin = kite::properties_skin();
  if (!skin || skin->value(animation_path, "path", "").empty()) return nullptr;
  return skin->get_a3d_animation(skin->path(animation_path));
}

// The end of a bonus is reported for other bonuses too, so the cast sorts out those without a
// shark; calm ignores the null they give.
std::shared_ptr<logic::Shark> shark_of(const std::shared_ptr<logic::BonusBase>& bonus) {
  const auto shark_bonus = std::dynamic_pointer_cast<logic::SharkBonus>(bonus);
  return shark_bonus ? shark_bonus->shark() : nullptr;
}

}  // namespace

struct SharkFearEffectRenderer::Impl {
  // owner_less orders the keys by the ownership they share, not by the stored pointer, so an entry
  // keeps its place in the map after its shark has died and update can still find and erase it.
  std::map<std::weak_ptr<logic::Shark>, std::shared_ptr<kite::a3d::AnimationRender>, std::owner_less<>> effects;
  kite::KitePropertyHolder holder{animation_path, kite::common_property_manager_id};
  std::shared_ptr<kite::a3d::Animation> animation = load_animation();
  math::Vector2<int> offset_left{0, 0};
  math::Vector2<int> offset_right{0, 0};

  Impl() {
    // The updaters write straight into these two fields, so Impl must stay at one address while
    // the holder lives. A changed offset reaches the next effect placed; those already showing
    // keep their position.
    offset_left = holder.get_vector("offset_left", {0, 0}, properties::make_value_updater(&offset_left));
    offset_right = holder.get_vector("offset_right", {0, 0}, properties::make_value_updater(&offset_right));
  }

  // A shark that already frightens keeps its first effect.
  void frighten(const std::shared_ptr<logic::Shark>& shark, const logic::Customer& customer) {
    if (!shark || !animation || effects.contains(shark)) return;
    const auto render = std::make_shared<kite::a3d::AnimationRender>();
    render->set_animation(animation);
    // With the customer at x 100 and the shark at x 300 the effect is mirrored and takes
    // offset_left. Equal x counts as the right side.
    const bool on_the_left = customer.position().x < shark->position().x;
    render->set_mirrored(on_the_left);
    const math::Vector2<int>& offset = on_the_left ? offset_left : offset_right;
    render->set_position(shark->position().x + static_cast<float>(offset.x),
                         shark->position().y + static_cast<float>(offset.y));
    effects.emplace(shark, render);
  }

  void calm(const std::shared_ptr<logic::Shark>& shark) {
    if (shark) effects.erase(shark);
  }
};

SharkFearEffectRenderer::SharkFearEffectRenderer() : BasicRenderer(overlay_layer), impl(std::make_unique<Impl>()) {}

SharkFearEffectRenderer::~SharkFearEffectRenderer() = default;

int SharkFearEffectRenderer::effect_count() const { return static_cast<int>(impl->effects.size()); }

// The pointer belongs to the map entry and is good only until that entry is removed by an action
// or by update.
const kite::a3d::AnimationRender* SharkFearEffectRenderer::effect_of(const std::shared_ptr<logic::Shark>& shark) const {
  const auto found = impl->effects.find(shark);
  return found == impl->effects.end() ? nullptr : found->second.get();
}

// Besides the shark's letting go, a dive and the end of the shark's visit
// end its fright: neither always comes with a letting go.
void SharkFearEffectRenderer::on_game_action(const logic::GameAction& action) {
  // Must come before the switch, since the cases read the payload as the type that goes with the
  // action's kind.
  if (!action.payload()) return;
  switch (action.kind()) {
    case logic::shark_select_customer: {
      const auto& choice = action.data<logic::GameActionSharkSelectCustomer>();
      if (choice.shark_bonus && choice.customer) impl->frighten(choice.shark_bonus->shark(), *choice.customer);
      break;
    }
    case logic::shark_reset_customer: {
      const auto& bonus = action.data<logic::GameActionSharkResetCustomer>().shark_bonus;
      if (bonus) impl->calm(bonus->shark());
      break;
    }
    case logic::shark_wants_to_dive:
      impl->calm(action.data<logic::GameActionSharkWantsToDive>().shark);
      break;
    case logic::bonus_disappeared:
      impl->calm(shark_of(action.data<logic::GameActionBonusDisappeared>().bonus));
      break;
    default:
      break;
  }
}

void SharkFearEffectRenderer::update(float dt) {
  // A shark can die without any of the actions above, and nothing else would then remove its
  // effect, because calm needs a living shark to look up.
  std::erase_if(impl->effects, [](const auto& effect) { return effect.first.expired(); });
  for (const auto& [shark, render] : impl->effects) render->update(dt);
}

void SharkFearEffectRenderer::draw(Kite::Graphics& g) {
  for (const auto& [shark, render] : impl->effects) render->render(g);
}

}  // namespace corva::tidewell::gui

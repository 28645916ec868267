#include <cmath>
#include <memory>

#include "core/BuildingUpgrade.hpp"
#include "core/Session.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "corva/kite/PositionsPath.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/RescuerAnimationActionId.hpp"
#include "gui/characters/RescuerAnimationController.hpp"
#include "gui/characters/SharkAnimationActionId.hpp"
#include "gui/characters/SharkAnimationController.hpp"
#include "gui/characters/SubjectTrajectoryPathController.hpp"
#include "gui/controllers/ObjRendererProperty.hpp"
#include "gui/controllers/ObjSelectorProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/renderers/AnimationSpotRenderer.hpp"
#include "gui/renderers/RendererLinks.hpp"
#include "gui/renderers/SharkHitsRendererLink.hpp"
#include "gui/renderers/SharkScareStateRendererLink.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/renderers/TrajectorySpotRenderer.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Rescuer.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* shark_tail_path = "root/game/shark-tail";
constexpr const char* hits_background_path = "root/game/shark-hits/background";
constexpr const char* hits_foreground_path = "root/game/shark-hits/foreground";
const std::string effects_path = "root/effects";
const std::string shark_hit_effect_path = effects_path + "/shark-hit";

constexpr float tail_frames_per_second = 15.0f;
// The tail is drawn in front of everything else of the scene's layer.
constexpr math::Point2<int> tail_sort_point{0, 10000};
constexpr float shark_selection_box_scale = 1.2f;
constexpr float hit_effect_time = 0.2f;

// A point of a positions map in the level's frame, as the walks along the
// map take it.
math::Point2<int> level_point(const PositionsMap& map, const PositionsMap::Position& point) {
  return {point.x - map.offset().x, point.y - map.offset().y};
}

math::Point2<int> rounded(const math::Point2<float>& point) {
  return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

std::shared_ptr<kite::AnimationSpot> shark_tail_spot() {
  // The skin keeps the picture for as long as the spot shows it.
  const std::shared_ptr<Kite::MemoryImage> strip = kite::properties_skin()->node_image(shark_tail_path);
  auto spot = std::make_shared<kite::AnimationSpot>();
  spot->set_animation(strip.get());
  spot->set_play_time(static_cast<float>(spot->frames_count()) / tail_frames_per_second);
  spot->set_loop(true);
  spot->set_hidden_when_stopped(false);
  return spot;
}

}  // namespace

void GameDesktop::Impl_::on_shark_bonus_appeared(const std::shared_ptr<logic::SharkBonus>& bonus) {
  bonus->suspend();
  const PositionsMap& lane = level_maps.shark_tail_positions_map();
  const auto tail = std::make_shared<TrajectorySpotRenderer>(
      shark_tail_spot(), std::make_shared<const kite::PositionsPath>(lane.path()), lane.offset(), tail_sort_point);
  tail->set_speed(kite::properties_skin()->float_variator(shark_tail_path, "speed"));
  tail->set_on_arrival([this, weak = std::weak_ptr<logic::SharkBonus>(bonus), backwards = tail->is_backwards()] {
    if (const auto alive = weak.lock()) on_shark_appeared(alive, backwards);
  });
  add_renderer(tail);
}

// The shark comes in at the end of its path where the tail went under: a
// tail that ran backwards brings it in at the path's first point. The ends
// are those of this level's own path.
void GameDesktop::Impl_::on_shark_appeared(const std::shared_ptr<logic::SharkBonus>& bonus, bool direction) {
  const std::shared_ptr<logic::Shark>& shark = bonus->shark();
  if (!shark) return;
  const PositionsMap& lane = level_maps.shark_positions_map();
  math::Point2<int> end = rounded(shark->position());
  if (!lane.path().empty()) {
    const math::Point2<int> first = level_point(lane, lane.first_position());
    const math::Point2<int> last = level_point(lane, lane.last_position());
    const math::Point2<int> start = direction ? first : last;
    end = direction ? last : first;
    shark->set_position(static_cast<float>(start.x), static_cast<float>(start.y));
  }
  const std::shared_ptr<SubjectCommonProperty> common = add_subject_common_property(shark);
  common->set_speed(game.parameters().shark_speed);
  const auto trajectory = std::make_shared<SubjectTrajectoryPathController>(shark, &lane);
  common->set_trajectory_controller(trajectory);
  const auto animation = std::make_shared<SharkAnimationController>(shark);
  common->set_animation_controller(animation);
  const auto renderer = std::make_shared<SubjectRenderer>(desktop, shark, animation);
  common->set_renderer(renderer);
  add_renderer(renderer);
  add_obj_renderer_property(shark, renderer);

  const std::weak_ptr<logic::Shark> weak_shark = shark;
  const std::shared_ptr<ObjSelectorProperty> selector = add_obj_selector_property(shark);
  selector->set_select_callback(
      [this, weak_shark](const math::Point2<int>& point) { on_shark_selected(point, weak_shark); });
  selector->set_hover_callback([](bool) {});
  object_selector.add(shark, shark_selection_box_scale);
  add_shark_links(*renderer, bonus);

  trajectory->move_to(end, [this, weak = std::weak_ptr<logic::SharkBonus>(bonus)] { on_shark_path_end(weak); });
  bonus->resume();
  bonus->restart_scare_timer();
  shark->set_position(trajectory->position());
  ask_tutorial_for("shark-appeared", shark);
}

// The hit circles behind and in front of the shark, and the developer's
// mark of a shark that may not scare.
void GameDesktop::Impl_::add_shark_links(SubjectRenderer& renderer, const std::shared_ptr<logic::SharkBonus>& bonus) {
  const auto back = std::make_shared<SharkHitsRendererLink>(hits_background_path, bonus->shark());
  const auto front = std::make_shared<SharkHitsRendererLink>(hits_foreground_path, bonus->shark());
  renderer.add_link(back, RendererLinks::under);
  renderer.add_link(front, RendererLinks::over);
  add_listener(back);
  add_listener(front);
  if (kite::config_keys::debug_shark_scare_state_renderer_enabled.value())
    renderer.add_link(std::make_shared<SharkScareStateRendererLink>(bonus), RendererLinks::over);
}

void GameDesktop::Impl_::on_shark_path_end(const std::weak_ptr<logic::SharkBonus>& bonus) {
  if (const auto alive = bonus.lock()) alive->finish();
}

// Each click is a hit. Whenever the hits fill one more step, the rescuer
// throws towards the shark and the shark comes above the scene. A shark that
// can take no hit fills no step, however often it is clicked.
void GameDesktop::Impl_::on_shark_selected(const math::Point2<int>& point, const std::weak_ptr<logic::Shark>& weak) {
  const auto shark = weak.lock();
  if (!shark) return;
  const int before = shark_hit_steps(*shark);
  shark->add_hit();
  if (shark_hit_steps(*shark) > before) {
    throw_rescuer_at(*shark);
    play_sound("shark-inc-circle");
    if (const auto renderer = obj_renderer(*shark).lock()) renderer->set_layer(BasicRenderer::overlay_layer);
  }
  show_shark_hit_effect(point);
  play_sound("shark-selected");
}

// Without a tower the level has no rescuer views, and nobody throws.
void GameDesktop::Impl_::throw_rescuer_at(const logic::Shark& shark) {
  const std::shared_ptr<logic::Rescuer>& rescuer = game.rescuer();
  if (!rescuer) return;
  const auto animation = std::dynamic_pointer_cast<RescuerAnimationController>(subject_animation_controller(*rescuer));
  if (!animation) return;
  animation->set_direction(rescuer->position().x - shark.position().x > 0 ? direction_down_right
                                                                           : direction_down_left);
  subject_action_controllers[1].start_action(rescuer, rescuer_action_throw, false, nullptr);
}

void GameDesktop::Impl_::show_shark_hit_effect(const math::Point2<int>& point) {
  const auto effect = std::make_shared<AnimationSpotRenderer>(
      kite::properties_skin()->node_image(shark_hit_effect_path),
      math::Vector2<float>{static_cast<float>(point.x), static_cast<float>(point.y)}, 0.0f,
      math::Vector2<float>{0, 0}, math::Vector2<float>{0, 0}, 0.0f, hit_effect_time, false,
      BasicRenderer::overlay_layer, false, false);
  effect->play();
  add_renderer(effect);
}

// The tower's upgrade pays for every shark driven off; without the tower (or
// its data) a dive pays nothing.
void GameDesktop::Impl_::on_shark_wants_to_dive(const logic::GameAction& action) {
  if (!action.payload()) return;
  const std::shared_ptr<logic::Shark>& shark = action.data<logic::GameActionSharkWantsToDive>().shark;
  if (!shark) return;
  if (const int money = tower_shark_damage_money(); money > 0) add_money(money, rounded(shark->position()));
  subject_action_controllers[0].start_action(shark, shark_action_jump, false,
                                             [this, weak = std::weak_ptr<logic::Shark>(shark)] { on_shark_dived(weak); });
  if (const auto selector = obj_selector_property(*shark)) selector->deselect();
}

int GameDesktop::Impl_::tower_shark_damage_money() const {
  const core::BuildingUpgrade* upgrade = owned_upgrade(logic::building_tower);
  const auto tower =
      upgrade ? std::dynamic_pointer_cast<core::TowerUpgradeCustomData>(upgrade->custom_data()) : nullptr;
  return tower ? tower->shark_damage_money() : 0;
}

void GameDesktop::Impl_::on_shark_dived(const std::weak_ptr<logic::Shark>& weak) {
  const auto shark = weak.lock();
  if (!shark) return;
  shark->set_dived();
  click_chain_controller->add_step();
  play_sound("shark-dived");
}

// The shark turns towards the customer it frightens and back when the
// fright is over.
void GameDesktop::Impl_::on_shark_select_customer(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& choice = action.data<logic::GameActionSharkSelectCustomer>();
  if (!choice.shark_bonus || !choice.customer) return;
  const std::shared_ptr<logic::Shark>& shark = choice.shark_bonus->shark();
  if (!shark) return;
  if (const auto selector = obj_selector_property(*choice.customer)) selector->deselect();
  const auto trajectory = subject_trajectory_controller(*shark);
  const auto facing = static_cast<SubjectAnimationDirectionId>(trajectory ? trajectory->direction() : -1);
  if (trajectory)
    trajectory->set_direction(choice.customer->position().x < shark->position().x ? direction_up_left
                                                                                  : direction_up_right);
  subject_action_controllers[0].start_action_for(
      shark, shark_action_fear, choice.fright_time, true,
      [this, weak = std::weak_ptr<logic::Shark>(shark), facing] { restore_shark_direction(weak, facing); });
  play_sound("shark-scaring");
}

// Only the fright is stopped: a dive under way (the logic lets the customer
// go as the shark is beaten) must play to its end, or the shark would never
// dive and its visit never end.
void GameDesktop::Impl_::on_shark_reset_customer(const logic::GameAction& action) {
  if (!action.payload()) return;
  const auto& reset = action.data<logic::GameActionSharkResetCustomer>();
  if (reset.customer)
    if (const auto selector = obj_selector_property(*reset.customer)) selector->set_selectable(true);
  if (!reset.shark_bonus) return;
  const std::shared_ptr<logic::Shark>& shark = reset.shark_bonus->shark();
  SubjectActionController& actions = subject_action_controllers[0];
  if (shark && actions.is_interruptible(shark)) actions.remove_action(shark);
}

void GameDesktop::Impl_::restore_shark_direction(const std::weak_ptr<logic::Shark>& weak,
                                                 SubjectAnimationDirectionId direction) {
  const auto shark = weak.lock();
  if (!shark) return;
  if (const auto trajectory = subject_trajectory_controller(*shark)) trajectory->set_direction(direction);
}

}  // namespace corva::tidewell::gui

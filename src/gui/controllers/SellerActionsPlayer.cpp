/*
 * Plays one seller action at a time: the seller is held, his animation switched and his walk
 * paused until the time runs out. The other play methods work out a duration and end in play,
 * which sets this up; update counts down and calls finish, which undoes it and runs the callback.
 * The seller's held flag serves as the lock: while it is set, by whatever code, a new action is
 * refused.
 */
#include "gui/controllers/SellerActionsPlayer.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "corva/LogChannel.hpp"
#include "gui/characters/SubjectAnimationControllerBase.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

corva::LogChannel warnings("Main.SellerActionsPlayer", corva::log_channel_warning, 0);

struct ItemAction {
  logic::ItemKind item;
  SellerAnimationActionId action;
};

// Items are matched by name. One that is not listed here leaves the seller free, and
// play_item_action runs its callback at once.
constexpr std::array<ItemAction, 5> item_actions{{{logic::item_cocktail, seller_action_cocktail},
                                                  {logic::item_ice_cream, seller_action_ice_cream},
                                                  {logic::item_juice, seller_action_juice},
                                                  {logic::item_mineral_water, seller_action_mineral_water},
                                                  {logic::item_sandwich, seller_action_sandwich}}};

// -1 for an item the seller has no serving action for.
int serving_action_of(const logic::Item& item) {
  for (const ItemAction& entry : item_actions)
    if (item.name() == logic::name_of(entry.item)) return entry.action;
  return -1;
}

// A picture without frames or with a frame rate of 0 has no finite play
// time; such an action shows for one frame rather than holding the seller
// for good.
float usable_duration(float duration) { return std::isfinite(duration) && duration > 0 ? duration : 0.0f; }

}  // namespace

struct SellerActionsPlayer::Impl {
  explicit Impl(logic::Game& game) : game(game) {}

  // Gives 0 without a seller or an animation controller, which play accepts as an action that ends
  // at the next update.
  float play_time(int action) const {
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    const auto animation = seller ? subject_animation_controller(*seller) : nullptr;
    if (!animation) return 0.0f;
    // The walk knows the seller's facing; before his first step it does not.
    const auto trajectory = subject_trajectory_controller(*seller);
    // The -1 covers a missing trajectory controller too; for a negative direction the animation's
    // own is used.
    const int walk_direction = trajectory ? trajectory->direction() : -1;
    return animation->play_time(action, walk_direction >= 0 ? walk_direction : animation->direction());
  }

  // The order matters because the callback may call play. The seller must be released first, or
  // that play would be refused, and the fields and on_end must be cleared first, or the new
  // action's values would be wiped.
  void finish() {
    playing = false;
    left = 0;
    length = 0;
    if (const std::shared_ptr<logic::Seller>& seller = game.seller()) {
      seller->set_held(false);
      if (const auto animation = subject_animation_controller(*seller)) animation->reset_action();
      if (const auto trajectory = subject_trajectory_controller(*seller)) trajectory->resume();
    }
    // The callback may start the next action at once.
    const Callback callback = std::exchange(on_end, nullptr);
    if (callback) callback();
  }

  logic::Game& game;
  Callback on_end;
  bool playing = false;
  float left = 0;
  // The full duration of the running action, 0 between actions; left counts down from it.
  float length = 0;
};

SellerActionsPlayer::SellerActionsPlayer(logic::Game& game) : impl_(std::make_unique<Impl>(game)) {}

SellerActionsPlayer::~SellerActionsPlayer() = default;

// When there is no seller or he is already held, on_end is dropped without being called, so a
// caller must not count on it for a refused action.
void SellerActionsPlayer::play(SellerAnimationActionId action, float duration, Callback on_end) {
  const std::shared_ptr<logic::Seller>& seller = impl_->game.seller();
  if (!seller || seller->is_held()) return;
  // True for negative, infinite and NaN durations, since NaN differs from everything: -1 becomes 0
  // and is logged. A duration of exactly 0 is unchanged and passes without a warning.
  if (usable_duration(duration) != duration)
    warnings << "Seller action " << name_of(action) << " of " << duration << " s ends at the next frame"
             << std::endl;
  seller->set_held(true);
  if (const auto animation = subject_animation_controller(*seller)) animation->set_action(action);
  if (const auto trajectory = subject_trajectory_controller(*seller)) trajectory->pause();
  impl_->on_end = std::move(on_end);
  impl_->playing = true;
  impl_->left = impl_->length = usable_duration(duration);
}

void SellerActionsPlayer::play_once(SellerAnimationActionId action, Callback on_end) {
  play(action, impl_->play_time(action), std::move(on_end));
}

void SellerActionsPlayer::play_item_action(const logic::Item& item, float speed_factor, Callback on_end) {
  const int action = serving_action_of(item);
  if (action < 0) {
    warnings << "The seller has no serving action for " << item.name() << std::endl;
    // Called at once, so that a caller waiting for the end of the action can go on.
    if (on_end) on_end();
    return;
  }
  const std::shared_ptr<logic::Seller>& seller = impl_->game.seller();
  // The same check as in play, needed here as well: otherwise the frame rate would change and the
  // sound would start for an action that play then refuses.
  if (!seller || seller->is_held()) return;
  // A zero, negative or non-finite factor counts as normal speed, which also keeps the division
  // below valid.
  const float factor = std::isfinite(speed_factor) && speed_factor > 0 ? speed_factor : 1.0f;
  if (const auto animation = subject_animation_controller(*seller)) animation->set_action_fps(action, factor);
  const auto id = static_cast<SellerAnimationActionId>(action);
  // The time is divided by the factor given to set_action_fps: a play time of 3 s at factor 1.5
  // holds the seller for 2 s.
  play(id, impl_->play_time(action) / factor, std::move(on_end));
  play_sound("seller-special-actions/" + name_of(id));
}

void SellerActionsPlayer::play_item_action(const logic::Item& item, Callback on_end) {
  play_item_action(item, 1.0f, std::move(on_end));
}

void SellerActionsPlayer::update(float dt) {
  if (!impl_->playing) return;
  // A negative or NaN step is skipped, so the time left never grows. The end check runs
  // regardless, so an action of length 0 finishes even on a step of 0.
  if (dt > 0) impl_->left -= dt;
  if (impl_->left <= 0) impl_->finish();
}

bool SellerActionsPlayer::is_playing() const { return impl_->playing; }

float SellerActionsPlayer::duration() const { return impl_->length; }

float SellerActionsPlayer::time_left() const { return impl_->left; }

}  // namespace corva::tidewell::gui

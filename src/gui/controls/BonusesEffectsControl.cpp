#include "gui/controls/BonusesEffectsControl.hpp"

#include "corva/LogChannel.hpp"
#include "gui/controls/DisableTrashBonusEffectView.hpp"
#include "gui/controls/FreezeMoodBonusEffectView.hpp"
#include "gui/controls/IncMoneyBonusEffectView.hpp"
#include "gui/controls/RiseMoodBonusEffectView.hpp"
#include "gui/controls/SellerSpeedBonusEffectView.hpp"
#include "gui/controls/SharkDontScareBonusEffectView.hpp"
#include "logic/BonusBase.hpp"
#include "logic/BonusKind.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

[[maybe_unused]] LogChannel channel("Main.BonusesEffectsControl", log_channel_info, 0);

// Null for a kind that is no customer bonus (the shark's).
std::shared_ptr<BonusEffectViewBase> make_view(logic::bonus::BonusKind kind, logic::Game* game,
                                               core::Session* session) {
  switch (kind) {
    case logic::bonus::bonus_inc_money:
      return std::make_shared<IncMoneyBonusEffectView>(game, session);
    case logic::bonus::bonus_seller_speed:
      return std::make_shared<SellerSpeedBonusEffectView>(game, session);
    case logic::bonus::bonus_shark_dont_scare:
      return std::make_shared<SharkDontScareBonusEffectView>(game, session);
    case logic::bonus::bonus_rise_mood:
      return std::make_shared<RiseMoodBonusEffectView>(game, session);
    case logic::bonus::bonus_freeze_mood:
      return std::make_shared<FreezeMoodBonusEffectView>(game, session);
    case logic::bonus::bonus_disable_trash:
      return std::make_shared<DisableTrashBonusEffectView>(game, session);
    default:
      return nullptr;
  }
}

}  // namespace

struct BonusesEffectsControl::Impl {
  kite::Control* parent;
  logic::Game* game;
  core::Session* session;
  std::shared_ptr<BonusEffectViewBase> view;
  // The bonus the view shows: only its own end takes the view away.
  std::weak_ptr<logic::BonusBase> shown_bonus;

  void on_appeared(const std::shared_ptr<logic::BonusBase>& bonus) {
    if (!bonus || bonus->kind() > logic::bonus::bonus_disable_trash) return;
    // The old effect leaves the order balloons before the new one decorates them.
    view.reset();
    view = make_view(bonus->kind(), game, session);
    shown_bonus = bonus;
  }

  // Another bonus ending (one that an even later bonus replaced) leaves the
  // effect of the one still running in place.
  void on_disappeared(const std::shared_ptr<logic::BonusBase>& bonus) {
    if (!bonus || bonus != shown_bonus.lock()) return;
    view.reset();
    shown_bonus.reset();
  }

  bool running() const { return view && game && game->is_started(); }
};

BonusesEffectsControl::BonusesEffectsControl(kite::Control* parent, logic::Game* game, core::Session* session)
    : impl_(std::make_unique<Impl>(Impl{parent, game, session, nullptr, {}})) {
  set_input_transparent(true);
  if (parent) parent->add_child(*this);
}

BonusesEffectsControl::~BonusesEffectsControl() = default;

const BonusEffectViewBase* BonusesEffectsControl::view() const { return impl_->view.get(); }

void BonusesEffectsControl::on_update(float dt) {
  if (impl_->running()) impl_->view->update(dt);
}

void BonusesEffectsControl::on_draw(Kite::Graphics& g) {
  if (impl_->running()) impl_->view->draw(g);
}

void BonusesEffectsControl::on_game_action(const logic::GameAction& action) {
  switch (action.kind()) {
    case logic::bonus_appeared:
      if (action.payload()) impl_->on_appeared(action.data<logic::GameActionBonusAppeared>().bonus);
      break;
    case logic::bonus_disappeared:
      if (action.payload()) impl_->on_disappeared(action.data<logic::GameActionBonusDisappeared>().bonus);
      break;
    case logic::customer_generate_order:
      if (impl_->parent) impl_->parent->add_child(*this);
      break;
    default:
      break;
  }
  // A view may drop itself from inside its own reaction.
  if (const auto view = impl_->view) view->on_game_action(action);
}

}  // namespace corva::tidewell::gui

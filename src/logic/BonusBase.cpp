/*
 * Holds the state shared by all bonuses and sorts game actions to their handlers. A bonus is
 * activated with its manager, receives actions in batches, and counts as finished once finish was
 * called or its own expiry test says so. The handlers do nothing by default, so a bonus overrides
 * just those it needs.
 */
#include "logic/BonusBase.hpp"

#include "corva/LogChannel.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.BonusBase", corva::log_channel_info, 0);

struct BonusBase::Impl {
  BonusManager* manager = nullptr;
  bonus::BonusKind kind;
  bool finished = false;
};

BonusBase::BonusBase(bonus::BonusKind kind) : impl(std::make_unique<Impl>()) { impl->kind = kind; }

BonusBase::~BonusBase() = default;

// Without an override a bonus ends only through finish.
bool BonusBase::is_expired() const { return false; }

void BonusBase::on_customer_appeared(const GameAction&) {}

void BonusBase::on_customer_served(const GameAction&) {}

void BonusBase::on_customer_wants_to_leave(const GameAction&) {}

void BonusBase::on_customer_took_item(const GameAction&) {}

void BonusBase::on_bonus_appeared(const GameAction&) {}

void BonusBase::on_bonus_disappeared(const GameAction&) {}

bonus::BonusKind BonusBase::kind() const { return impl->kind; }

BonusManager* BonusBase::manager() const { return impl->manager; }

// The manager is stored and the flag cleared before apply, so apply can already use manager(), and
// a finish() called inside it is not wiped out.
void BonusBase::activate(BonusManager* manager) {
  impl->manager = manager;
  impl->finished = false;
  apply(manager);
}

// Only sets the flag; the bonus manager removes the bonus when it next drops finished ones.
void BonusBase::finish() { impl->finished = true; }

bool BonusBase::is_finished() const { return impl->finished || is_expired(); }

void BonusBase::process_action(const GameAction& action) {
  switch (action.kind()) {
    case customer_appeared: on_customer_appeared(action); break;
    case customer_wants_to_leave: on_customer_wants_to_leave(action); break;
    case customer_served: on_customer_served(action); break;
    case bonus_appeared: on_bonus_appeared(action); break;
    case bonus_disappeared: on_bonus_disappeared(action); break;
    case customer_took_item: on_customer_took_item(action); break;
    default: break;
  }
}

void BonusBase::process_actions(const GameAction* actions, int n) {
  for (int i = 0; i < n; ++i) process_action(actions[i]);
}

}  // namespace corva::tidewell::logic

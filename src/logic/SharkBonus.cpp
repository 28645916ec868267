/*
 * Runs one shark as a chain of countdowns: a wait, the choice of a customer, a fright, a short
 * delay and the scare. Each step of update acts only while its own countdown is above 0 and starts
 * the next one when it runs out. The reset method breaks the chain from any point and begins a new
 * wait; it runs when the victim leaves or takes an item, when scaring is forbidden, when the shark
 * is beaten and on detaching. Actions queued on choosing and releasing a customer tell
 * SharkBonusController which places are taken.
 */
#include "logic/SharkBonus.hpp"

#include <cstdint>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonusDebugProperty.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SharkBonus", corva::log_channel_info, 0);

namespace config = corva::tidewell::logic::config_keys;

struct SharkBonus::Impl {
  SharkBonus* owner;
  std::shared_ptr<Shark> shark;
  // Set together with the dive action and not cleared again, so the action is queued once and no
  // new fright begins.
  bool wants_to_dive = false;
  // The countdowns run only while above 0.
  float time_to_scare = 0;
  float scare_left = 0;
  // The full length of the current fright, the divisor in scare_progress. Outside a fright it is 1
  // with scare_left at 0, which gives a progress of 1.
  float scare_time = 1.0f;
  // The pause between the end of a fright and the scare itself.
  float scare_delay_left = 0;
  bool suspended = false;
  bool scaring_allowed = true;
  // 1 once time_to_scare has run out: the bonus waits for a free place.
  float ready = 0;
  // Weak, so the bonus does not keep a customer alive; each use has to lock it and allow for an
  // empty result.
  std::weak_ptr<Customer> victim;
  PlaceTest place_test;

  explicit Impl(SharkBonus* owner_) : owner(owner_) {}

  void queue(const GameAction& action) const { owner->game()->add_action(action); }

  float random_scare_interval() const {
    const auto& fear_time = owner->game()->parameters().shark_fear_time;
    return corva::math::random_float(fear_time.minimum, fear_time.maximum);
  }

  // The test of current matters: without it an expired victim would equal an empty customer
  // pointer.
  bool is_victim(const std::shared_ptr<Customer>& customer) const {
    const auto current = victim.lock();
    return current && current == customer;
  }

  // Ends a fright without a scare, lets the victim go and starts the
  // countdown to the next choice.
  void reset() {
    scare_delay_left = 0;
    time_to_scare = random_scare_interval();
    scare_left = 0;
    scare_time = 1.0f;
    ready = 0;
    // The victim pointer is not cleared here, so the customer's own shark decides whether this
    // bonus still holds it. A customer held by another shark is left alone.
    const auto current = victim.lock();
    if (!current || current->shark().get() != owner) return;
    current->reset_shark();
    // SharkBonusController answers this action by unfreezing the customer's mood and freeing the
    // shark's place.
    queue(make_game_action_shark_reset_customer(owner->shared_from_this(), current));
  }

  void dive_when_beaten() {
    if (shark->hits() != shark->max_hits() || wants_to_dive) return;
    queue(make_game_action_shark_wants_to_dive(shark));
    wants_to_dive = true;
    reset();
  }

  void choice_step(float dt) {
    if (time_to_scare > 0) {
      time_to_scare -= dt;
      if (time_to_scare <= 0) ready = 1;
    }
    // While the place is taken, ready stays 1 and the test is repeated in each later update,
    // without a new wait.
    if (ready != 1 || !place_test || !place_test(shark->position())) return;
    ready = 0;
    pick_customer();
  }

  void fright_step(float dt) {
    if (scare_left <= 0) return;
    scare_left -= dt;
    if (scare_left <= 0) scare_delay_left = config::game_shark_scare_delay.value();
  }

  void scare_step(float dt) {
    if (scare_delay_left <= 0) return;
    scare_delay_left -= dt;
    if (scare_delay_left > 0) return;
    // No new wait starts here. The next choice needs a later reset, such as when the victim wants
    // to leave, or a call of restart_scare_timer.
    if (const auto current = victim.lock()) current->scare();
  }

  void pick_customer() {
    std::vector<std::shared_ptr<Customer>> pretenders;
    owner->game()->customer_router().visitors_with_orders(pretenders);
    // A customer already held by a shark is left out, so two sharks do not frighten the same one.
    std::erase_if(pretenders, [](const auto& customer) { return customer->shark() != nullptr; });
    if (pretenders.empty()) {
      // With nobody to frighten, a new random wait is drawn instead of searching again in the next
      // update.
      reset();
      return;
    }
    const int count = static_cast<int>(pretenders.size());
    const auto& customer = pretenders[static_cast<std::size_t>(corva::math::random_int(0, count - 1))];
    const auto self = owner->shared_from_this();
    customer->set_shark(self);
    victim = customer;
    const auto& cycles = owner->game()->parameters().shark_scare_cycles;
    // The fright lasts a whole number of cycles: if one cycle takes 2 and 3 cycles are drawn, it
    // lasts 6.
    scare_left = config::game_shark_one_scare_time.value() *
                 static_cast<float>(corva::math::random_int(cycles.minimum, cycles.maximum));
    scare_time = scare_left;
    queue(make_game_action_shark_select_customer(self, customer, scare_left));
    if (const auto debug = logic::property<SharkBonusDebugProperty>(customer))
      debug->set_colour(random_opaque_colour());
  }

  static std::uint32_t random_opaque_colour() {
    // The starting 0xFF is shifted up three times and ends in the top byte, above three random
    // channels: draws of 50, 100 and 200 give 0xFF3264C8.
    std::uint32_t colour = 0xFF;
    for (int channel_index = 0; channel_index < 3; ++channel_index)
      colour = (colour << 8) | static_cast<std::uint32_t>(corva::math::random_int(50, 255));
    return colour;
  }

  // The action's bonus is a shark-don't-scare bonus.
  static bool is_dont_scare(const GameAction& action) {
    return action.data<GameActionBonusData>().bonus->kind() == bonus::bonus_shark_dont_scare;
  }
};

SharkBonus::SharkBonus() : BonusBase(bonus::bonus_shark), impl(std::make_unique<Impl>(this)) {}

SharkBonus::~SharkBonus() = default;

void SharkBonus::update(float dt) {
  if (impl->suspended) return;
  // Needs the shark made in on_attach. It comes before the scaring test, so a beaten shark can
  // dive even while scaring is forbidden.
  impl->dive_when_beaten();
  if (!impl->scaring_allowed || impl->wants_to_dive) return;
  impl->choice_step(dt);
  impl->fright_step(dt);
  impl->scare_step(dt);
}

// The wait is not started here: time_to_scare stays 0, and no customer is chosen until
// restart_scare_timer or reset sets it.
void SharkBonus::on_attach() {
  impl->shark = std::make_shared<Shark>(game()->parameters().shark_damage_hits);
  game()->add_object(impl->shark);
}

void SharkBonus::on_detach() {
  game()->remove_object(impl->shark);
  // Without this the victim would keep pointing at a detached bonus, and its place would stay
  // taken in the controller.
  impl->reset();
}

void SharkBonus::apply(BonusManager*) {}

bool SharkBonus::is_expired() const { return impl->shark && impl->shark->has_dived(); }

void SharkBonus::on_customer_wants_to_leave(const GameAction& action) {
  if (impl->is_victim(action.data<GameActionCustomerWantsToLeave>().customer)) impl->reset();
}

void SharkBonus::on_customer_took_item(const GameAction& action) {
  if (impl->is_victim(action.data<GameActionCustomerTookItem>().customer)) impl->reset();
}

// A running fright is dropped at once. The new wait drawn by reset stands still until scaring is
// allowed again, because update returns before the countdowns.
void SharkBonus::on_bonus_appeared(const GameAction& action) {
  if (!Impl::is_dont_scare(action)) return;
  impl->scaring_allowed = false;
  impl->reset();
}

void SharkBonus::on_bonus_disappeared(const GameAction& action) {
  if (Impl::is_dont_scare(action)) impl->scaring_allowed = true;
}

const std::shared_ptr<Shark>& SharkBonus::shark() const { return impl->shark; }

void SharkBonus::suspend() { impl->suspended = true; }

void SharkBonus::resume() { impl->suspended = false; }

void SharkBonus::restart_scare_timer() { impl->time_to_scare = impl->random_scare_interval(); }

void SharkBonus::set_scaring_allowed(bool allowed) { impl->scaring_allowed = allowed; }

bool SharkBonus::scaring_allowed() const { return impl->scaring_allowed; }

float SharkBonus::scare_progress() const {
  // A fright of no length (no scare cycles) is over as soon as it starts.
  if (impl->scare_time <= 0) return 1;
  // A fright of 6 with 1.5 left gives 1 - 0.25 = 0.75.
  return 1 - impl->scare_left / impl->scare_time;
}

void SharkBonus::set_place_test(PlaceTest test) { impl->place_test = std::move(test); }

}  // namespace corva::tidewell::logic

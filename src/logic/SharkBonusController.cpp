/*
 * Releases shark bonuses in waves and keeps their frights apart. After the start delay, update
 * runs a clock that starts each wave when it is due; a wave makes a random number of bonuses,
 * which wait in a schedule and are then added one at a time. Each bonus asks this controller
 * whether its shark's place is free. The answer comes from the map of occupied boxes, which the
 * select and reset actions of the bonuses fill and empty.
 */
#include "logic/SharkBonusController.hpp"

#include <map>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/math/Rectangle2.hpp"
#include "corva/math/random.hpp"
#include "logic/BonusBase.hpp"
#include "logic/Customer.hpp"
#include "logic/GameAction.hpp"
#include "logic/Shark.hpp"
#include "logic/SharkBonus.hpp"
#include "logic/SharkBonusProperty.hpp"
#include "logic/Wave.hpp"
#include "logic/game_config_keys.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.SharkBonusController", corva::log_channel_info, 0);

namespace config = corva::tidewell::logic::config_keys;

namespace {

using Box = corva::math::Rectangle2<float>;

// The fixed box around a shark's position: 100 wide and 150 high, with the
// position 30 from its left edge and 130 from its top edge.
Box footprint(const corva::math::Point2<float>& position) {
  // A position of (200, 300) gives a box from 170 to 270 across and from 170 to 320 down.
  const float left = position.x - 30;
  const float top = position.y - 130;
  return {left, top, left + 100, top + 150};
}

// Boxes that only touch do not overlap.
bool overlap(const Box& a, const Box& b) {
  // Sharks at x 200 and 300 have boxes that meet at 270, which counts as free.
  return !(a.left >= b.right || a.right <= b.left || a.top >= b.bottom || a.bottom <= b.top);
}

bool is_dont_scare(const GameAction& action) {
  return action.data<GameActionBonusData>().bonus->kind() == bonus::bonus_shark_dont_scare;
}

}  // namespace

struct SharkBonusController::Impl {
  SharkBonusController* owner;
  // Remembered for bonuses still to be made: spawn copies it into each new one.
  bool scaring_allowed = true;
  std::vector<Wave> waves;
  // The wave started last; -1 before the first.
  int current_wave = -1;
  float elapsed = 0;
  // A point on the elapsed clock, not a countdown.
  float next_wave_time = 0;
  // Bonuses made for a wave, by due time, not yet handed to the manager.
  std::map<float, std::shared_ptr<SharkBonus>> scheduled;
  // The places of the shark bonuses that are frightening a customer.
  std::map<std::shared_ptr<SharkBonus>, Box, ObjIdentityLess> occupied;
  float start_delay = 0;
  bool started = false;

  explicit Impl(SharkBonusController* owner_) : owner(owner_) {}

  bool is_place_free(const corva::math::Point2<float>& position) const {
    const Box box = footprint(position);
    for (const auto& [bonus, other] : occupied)
      if (overlap(box, other)) return false;
    return true;
  }

  void restart_waves() {
    if (waves.empty()) return;
    current_wave = -1;
    start_next_wave();
  }

  void start_next_wave() {
    if (waves.empty()) return;
    // Wraps round, so three waves run 0, 1, 2, 0 and so on without end.
    current_wave = (current_wave + 1) % static_cast<int>(waves.size());
    const Wave& wave = waves[static_cast<std::size_t>(current_wave)];
    // The interval is added to the previous due time, not to elapsed, so a late update does not
    // shift later waves. Intervals of 30 and 20 put the following waves at 30 and 50.
    next_wave_time += wave.interval;
    spawn(wave);
  }

  void spawn(const Wave& wave) {
    const int count = corva::math::random_int(wave.minimum, wave.maximum);
    // The first bonus is due at once and the gaps add up: started at 10 with gaps of 2 and 3, the
    // bonuses are due at 10, 12 and 15.
    float due = elapsed;
    for (int i = 0; i < count; ++i) {
      auto bonus = std::make_shared<SharkBonus>();
      bonus->set_scaring_allowed(scaring_allowed);
      bonus->activate(owner->manager());
      // The test captures this Impl, so it must not be called after the controller is gone.
      bonus->set_place_test([this](const corva::math::Point2<float>& position) { return is_place_free(position); });
      add_property<SharkBonusProperty>(*bonus);
      scheduled[due] = std::move(bonus);
      due += corva::math::random_float(config::game_sharks_wave_appearance_time_min.value(),
                                       config::game_sharks_wave_appearance_time_max.value());
    }
  }

  void hand_over_due_bonus() {
    // The map is sorted by due time, so its first entry is the earliest. At most one bonus is
    // handed over per update; others that are due wait for the next.
    if (scheduled.empty() || scheduled.begin()->first > elapsed) return;
    const std::shared_ptr<SharkBonus> bonus = scheduled.begin()->second;
    scheduled.erase(scheduled.begin());
    owner->add_bonus(bonus);
  }
};

SharkBonusController::SharkBonusController(BonusManager* manager)
    : BonusController(manager), impl(std::make_unique<Impl>(this)) {}

SharkBonusController::~SharkBonusController() = default;

void SharkBonusController::update(float dt) {
  // Nothing counts down until on_game_started has set a delay above 0. The elapsed clock stands
  // still meanwhile, so wave times do not include the delay.
  if (!impl->started) {
    if (impl->start_delay > 0) {
      impl->start_delay -= dt;
      if (impl->start_delay <= 0) {
        impl->restart_waves();
        impl->started = true;
      }
    }
    return;
  }
  impl->elapsed += dt;
  if (impl->next_wave_time <= impl->elapsed) impl->start_next_wave();
  impl->hand_over_due_bonus();
}

void SharkBonusController::on_game_started(const GameAction&) {
  impl->start_delay = config::game_sharks_appearance_delay.value();
  impl->started = false;
}

void SharkBonusController::on_bonus_appeared(const GameAction& action) {
  if (is_dont_scare(action)) impl->scaring_allowed = false;
}

void SharkBonusController::on_bonus_disappeared(const GameAction& action) {
  if (is_dont_scare(action)) impl->scaring_allowed = true;
}

void SharkBonusController::on_shark_select_customer(const GameAction& action) {
  const auto& data = action.data<GameActionSharkSelectCustomer>();
  // Paired with the unfreeze in on_shark_reset_customer; the mood stays frozen until the bonus
  // lets the customer go.
  data.customer->freeze_mood();
  // The box is taken once, from the shark's position now, and does not follow later movement.
  impl->occupied[data.shark_bonus] = footprint(data.shark_bonus->shark()->position());
}

void SharkBonusController::on_shark_reset_customer(const GameAction& action) {
  const auto& data = action.data<GameActionSharkResetCustomer>();
  data.customer->unfreeze_mood();
  // Frees the place, so a bonus that is ready and waiting there can pass its place test in a later
  // update.
  impl->occupied.erase(data.shark_bonus);
}

void SharkBonusController::set_waves(const Wave* waves, int n) {
  // Appends, so a second call adds waves after the earlier ones. With n of 0 or less the pointer
  // is not used.
  if (n > 0) impl->waves.insert(impl->waves.end(), waves, waves + n);
}

}  // namespace corva::tidewell::logic

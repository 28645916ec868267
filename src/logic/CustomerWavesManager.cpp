#include "logic/CustomerWavesManager.hpp"

#include <algorithm>
#include <list>
#include <map>
#include <vector>

#include "corva/LogChannel.hpp"
#include "corva/math/random.hpp"
#include "logic/Customer.hpp"
#include "logic/Game.hpp"
#include "logic/GameAction.hpp"
#include "logic/GameParameters.hpp"
#include "logic/Wave.hpp"
#include "logic/game_config_keys.hpp"
#include "logic/weighted_choice.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.CustomerWavesManager", corva::log_channel_info, 0);

namespace {

// Seconds between two customers of a wave, drawn from the configured range.
float appearance_gap() {
  using namespace corva::tidewell::logic::config_keys;
  return corva::math::random_float(game_customers_wave_appearance_time_min.value(),
                                   game_customers_wave_appearance_time_max.value());
}

}  // namespace

struct CustomerWavesManager::Impl {
  explicit Impl(Game* game) : game(game) {}

  void next_wave() {
    if (waves.empty()) return;
    current = (current + 1) % static_cast<int>(waves.size());
    const Wave& wave = waves[current];
    next_wave_time += wave.interval;
    start_wave(wave);
  }

  // The wave's customers from now on, one gap apart; a customer due at the
  // very time of another replaces it.
  void start_wave(const Wave& wave) {
    const int count = corva::math::random_int(wave.minimum, wave.maximum);
    float due = clock;
    for (int i = 0; i < count; ++i) {
      const int kind = weighted_choice(game->parameters().customer_kind_weights);
      if (kind == -1) continue;
      schedule[due] = std::make_shared<Customer>(static_cast<CustomerKind>(kind));
      due += appearance_gap();
    }
  }

  // Queues customer_disappeared once for each present customer that has left.
  void report_departures() {
    present.remove_if([this](const std::shared_ptr<Customer>& customer) {
      if (!customer->has_left()) return false;
      game->add_action(make_game_action_customer_disappeared(customer));
      return true;
    });
  }

  Game* game;
  std::vector<Wave> waves;
  // The wave started last; -1 before the first.
  int current = -1;
  // Runs only once the first wave has started.
  float clock = 0;
  float next_wave_time = 0;
  std::map<float, std::shared_ptr<Customer>> schedule;
  std::list<std::shared_ptr<Customer>> present;
  float first_wave_countdown = 0;
};

CustomerWavesManager::CustomerWavesManager(Game* game) : impl_(std::make_unique<Impl>(game)) {}
CustomerWavesManager::~CustomerWavesManager() = default;

void CustomerWavesManager::add_waves(const Wave* waves, int n) {
  if (n > 0) impl_->waves.insert(impl_->waves.end(), waves, waves + n);
}

void CustomerWavesManager::start() {
  if (impl_->waves.empty()) return;
  // The first next_wave moves on to the first wave.
  impl_->current = static_cast<int>(impl_->waves.size()) - 1;
  impl_->first_wave_countdown = impl_->game->parameters().first_wave_delay;
}

void CustomerWavesManager::update(float dt) {
  if (impl_->first_wave_countdown > 0) {
    impl_->first_wave_countdown -= dt;
    if (impl_->first_wave_countdown <= 0) impl_->next_wave();
    return;
  }
  impl_->clock += dt;
  if (impl_->next_wave_time <= impl_->clock) impl_->next_wave();
  impl_->report_departures();
}

std::shared_ptr<Customer> CustomerWavesManager::next_customer() {
  auto& schedule = impl_->schedule;
  if (schedule.empty() || schedule.begin()->first > impl_->clock) return {};
  std::shared_ptr<Customer> customer = schedule.begin()->second;
  schedule.erase(schedule.begin());
  impl_->present.push_back(customer);
  return customer;
}

void CustomerWavesManager::remove_customer(const std::shared_ptr<Customer>& customer) {
  impl_->game->remove_object(customer);
}

int CustomerWavesManager::present_count() const { return static_cast<int>(impl_->present.size()); }

int CustomerWavesManager::copy_present_customers(std::shared_ptr<Customer>* out, int n) const {
  const int count = std::min(std::max(n, 0), present_count());
  std::copy_n(impl_->present.begin(), count, out);
  return count;
}

void CustomerWavesManager::reset() {
  for (const std::shared_ptr<Customer>& customer : impl_->present) impl_->game->remove_object(customer);
  impl_->present.clear();
  impl_->schedule.clear();
  impl_->waves.clear();
}

}  // namespace corva::tidewell::logic

/*
 * Turns a list of waves into customers with due times, hands them out as the clock reaches them
 * and follows them until they leave. A wave only fills the schedule; next_customer moves an entry
 * from there to the present customers. A customer's own notice marks it as departed, and the next
 * update queues the action for it, which the game answers with remove_customer. start does nothing
 * while the list is empty, so add_waves comes first.
 */
#include "logic/CustomerWavesManager.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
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
  Impl(Game* game, CustomerWavesManager* owner) : game(game), owner(owner) {}
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  // Customers can outlive the manager through other owners, so the pointer to it that each present
  // one was given is taken back here.
  ~Impl() { forget_present(); }

  void next_wave() {
    if (waves.empty()) return;
    current = (current + 1) % static_cast<int>(waves.size());
    const Wave& wave = waves[current];
    // Added to the previous due time, not to the clock, so a late frame does not shift later
    // waves: with intervals of 30, waves come due at 0, 30 and 60 even if the second starts at
    // 30.02.
    next_wave_time += wave.interval;
    start_wave(wave);
  }

  // The wave's customers from now on, one gap apart; a customer due at the
  // very time of another replaces it.
  void start_wave(const Wave& wave) {
    const int count = corva::math::random_int(wave.minimum, wave.maximum);
    // The first customer is due at once: at clock 30 with gaps of 1.5 and 2, three customers are
    // due at 30, 31.5 and 33.5.
    float due = clock;
    for (int i = 0; i < count; ++i) {
      const int kind = weighted_choice(game->parameters().customer_kind_weights);
      // Without a kind the wave gets one customer fewer and leaves no gap.
      if (kind == -1) continue;
      schedule[due] = std::make_shared<Customer>(static_cast<CustomerKind>(kind));
      due += appearance_gap();
    }
  }

  void make_present(const std::shared_ptr<Customer>& customer) {
    const std::uint64_t number = next_appearance++;
    present.emplace(number, customer);
    appearance_of[customer.get()] = number;
    customer->report_departure_to(owner);
  }

  void note_departure(const Customer& customer) {
    const auto found = appearance_of.find(&customer);
    // Only marks the number; a repeated notice changes nothing, and one from a customer that is
    // not present is ignored.
    if (found != appearance_of.end()) departed.insert(found->second);
  }

  // Queues customer_disappeared once for each present customer that has
  // left, in order of appearance.
  void report_departures() {
    for (const std::uint64_t number : departed) {
      // Found without a check: a number enters departed only through appearance_of, which gains
      // and loses its entries together with present.
      const auto customer = present.find(number);
      game->add_action(make_game_action_customer_disappeared(customer->second));
      appearance_of.erase(customer->second.get());
      customer->second->report_departure_to(nullptr);
      present.erase(customer);
    }
    departed.clear();
  }

  void forget_present() {
    for (const auto& [number, customer] : present) customer->report_departure_to(nullptr);
    present.clear();
    appearance_of.clear();
    departed.clear();
  }

  Game* game;
  CustomerWavesManager* owner;
  std::vector<Wave> waves;
  // The wave started last; -1 before the first.
  int current = -1;
  // Runs only once the first wave has started.
  float clock = 0;
  float next_wave_time = 0;
  // Keyed by due time on the clock's scale, so begin() is the earliest customer even when waves
  // overlap.
  std::map<float, std::shared_ptr<Customer>> schedule;
  // The present customers by their number of appearance. A crowd's step
  // costs what its departures cost: customers tell of their leaving, and
  // only those are looked at.
  std::map<std::uint64_t, std::shared_ptr<Customer>> present;
  // The raw pointers stay valid as keys because present owns the same customers.
  std::unordered_map<const Customer*, std::uint64_t> appearance_of;
  std::set<std::uint64_t> departed;
  std::uint64_t next_appearance = 0;
  float first_wave_countdown = 0;
};

CustomerWavesManager::CustomerWavesManager(Game* game) : impl_(std::make_unique<Impl>(game, this)) {}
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
  // At most one wave starts per update; if several are due, the following updates catch up one by
  // one.
  if (impl_->next_wave_time <= impl_->clock) impl_->next_wave();
  impl_->report_departures();
}

std::shared_ptr<Customer> CustomerWavesManager::next_customer() {
  auto& schedule = impl_->schedule;
  if (schedule.empty() || schedule.begin()->first > impl_->clock) return {};
  std::shared_ptr<Customer> customer = schedule.begin()->second;
  schedule.erase(schedule.begin());
  impl_->make_present(customer);
  return customer;
}

void CustomerWavesManager::remove_customer(const std::shared_ptr<Customer>& customer) {
  impl_->game->remove_object(customer);
}

void CustomerWavesManager::customer_left(const Customer& customer) { impl_->note_departure(customer); }

int CustomerWavesManager::present_count() const { return static_cast<int>(impl_->present.size()); }

int CustomerWavesManager::copy_present_customers(std::shared_ptr<Customer>* out, int n) const {
  // A negative n counts as 0, and a large one is cut: n = 5 with 3 present copies 3.
  const int count = std::min(std::max(n, 0), present_count());
  auto customer = impl_->present.begin();
  for (int i = 0; i < count; ++i, ++customer) out[i] = customer->second;
  return count;
}

void CustomerWavesManager::reset() {
  for (const auto& [number, customer] : impl_->present) impl_->game->remove_object(customer);
  impl_->forget_present();
  impl_->schedule.clear();
  impl_->waves.clear();
}

}  // namespace corva::tidewell::logic

/*
 * Turns added links into a level that climbs and sinks over time. add_step only queues a link;
 * update then raises the level by one step per queued link, waits out a pause, lowers it at the
 * speed of the stage it is in, and reports a change of stage. A breaking game action clears the
 * level and the queue at once, outside update. The tuning is read in the constructor, and the
 * public methods pass through to Impl, which holds the state.
 */
#include "gui/controllers/ClickChainAnimationController.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "core/PerkModifiers.hpp"
#include "core/Session.hpp"
#include "core/numbered_holders.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerMoodKind.hpp"
#include "logic/GameAction.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel channel("Main.ClickChainAnimationController", log_channel_info, 0);

const std::string stages_path = "root/game/click-chain-animation-controller/stages";

struct Stage {
  int index = 0;
  float percent = 0.0f;
  float speed_down = 1.0f;
};

using StageTable = std::map<float, Stage>;

// Ordered by percent; of two stages at the same percent the lower number
// stays.
StageTable load_stages() {
  StageTable stages;
  int index = 0;
  const std::string prefix = stages_path + "/stage.";
  for (const std::string& path : core::numbered_holder_paths(kite::common_property_manager_id, prefix)) {
    kite::KitePropertyHolder holder(path, kite::common_property_manager_id);
    Stage stage;
    // Numbers follow the order of the sections, and a stage dropped as a duplicate still uses one
    // up: percents 0.3, 0.3 and 0.6 leave stages 0 and 2.
    stage.index = index++;
    stage.percent = holder.get_float("percent", 0.0f);
    stage.speed_down = holder.get_float("speed_down", 1.0f);
    stages.emplace(stage.percent, stage);
  }
  if (stages.empty()) channel << "No stage in '" << stages_path << "': the chain stays in one stage" << std::endl;
  return stages;
}

bool breaks_chain(const logic::GameAction& action) {
  if (action.kind() == logic::customer_reject_item) return true;
  if (action.kind() != logic::customer_wants_to_leave || !action.payload()) return false;
  const auto& customer = action.data<logic::GameActionCustomerWantsToLeave>().customer;
  return customer && (customer->is_scared() || customer->mood_kind() == logic::mood_dissatisfied);
}

}  // namespace

struct ClickChainAnimationController::Impl {
  StageChangedCallback stage_changed;
  StepAddedCallback step_added;
  ChainBrokenCallback chain_broken;
  int stage_index = 0;
  StageTable stages;
  unsigned n_steps = 0;
  float step = 0.0f;
  float speed_up = 0.0f;
  float animate_down_delay = 0.0f;
  bool rising = false;
  bool falling = false;
  float level = 0.0f;
  float target = 0.0f;
  int pending_steps = 0;
  float fall_delay = 0.0f;
  bool enabled = true;
  int chain_length = 0;
  // Declared last, so it is destroyed before the fields its value updaters point to.
  kite::KitePropertyHolder holder{stages_path, kite::common_property_manager_id};

  explicit Impl(const core::Session& session) {
    const int steps = holder.get_int("n_steps", 0, properties::make_value_updater(&n_steps));
    speed_up = holder.get_float("speed_up", 0.0f, properties::make_value_updater(&speed_up));
    animate_down_delay =
        holder.get_float("animate_down_delay", 0.0f, properties::make_value_updater(&animate_down_delay));
    animate_down_delay = session.perk_modifiers().click_chain_money(animate_down_delay);
    step = 1.0f / static_cast<float>(links_to_fill(steps));
    stages = load_stages();
  }

  // Without a step count the chain would rise forever towards an infinite
  // target: one link then fills it.
  static int links_to_fill(int steps) {
    if (steps >= 1) return steps;
    channel << "'" << stages_path << "' n_steps " << steps << " is below 1: one link fills the chain" << std::endl;
    return 1;
  }

  // The first stage whose percent lies above the level, else the last.
  StageTable::const_iterator stage_of(float x) const {
    // A stage's percent is its open upper end: with percents 0.3, 0.6 and 1, level 0.3 belongs to
    // the stage at 0.6, and level 1, with nothing above it, to the last one. An empty table gives
    // end().
    const auto above = stages.upper_bound(x);
    return above == stages.end() && !stages.empty() ? std::prev(above) : above;
  }

  float speed_down_at(float x) const {
    const auto stage = stage_of(x);
    return stage == stages.end() ? 1.0f : stage->second.speed_down;
  }

  void add_step() {
    if (!enabled) return;
    ++pending_steps;
    // Counts at once, while the level follows in later updates. A level fallen back to 0 does not
    // reset it, only a break does.
    ++chain_length;
    if (step_added) step_added();
  }

  void break_chain() {
    // Called before the reset, so the callback can still read the length and level of the broken
    // chain. The stage goes back to 0 here without a stage_changed call.
    if (chain_length > 0 && chain_broken) chain_broken();
    level = 0.0f;
    target = 0.0f;
    chain_length = 0;
    stage_index = 0;
    pending_steps = 0;
    rising = false;
    falling = false;
  }

  void start_rise_or_fall(float dt) {
    if (pending_steps >= 1) {
      if (rising) return;
      // Starts from the present level, so a link added during a fall climbs from wherever the fall
      // had got to.
      target = level + step;
      rising = true;
      falling = false;
      return;
    }
    if (fall_delay > 0.0f) {
      fall_delay -= dt;
      if (fall_delay <= 0.0f) falling = true;
    }
    if (falling) level = std::max(0.0f, level - speed_down_at(level) * dt);
  }

  // A rise without a positive speed would never end: it then takes the
  // level to its target at once.
  void rise(float dt) {
    if (!rising) return;
    if (speed_up > 0.0f) level += speed_up * dt;
    if (speed_up > 0.0f && level < target) return;
    // Cuts off the overshoot: from 0.4 to 0.6 at speed 1.5 and dt 0.1 the level goes to 0.55, then
    // 0.7, and ends at 0.6. The next queued link starts in the next update.
    level = std::min(target, 1.0f);
    --pending_steps;
    rising = false;
    if (pending_steps == 0) fall_delay = animate_down_delay;
  }

  void report_stage() {
    const auto stage = stage_of(level);
    if (stage == stages.end() || stage->second.index == stage_index) return;
    const int old_index = stage_index;
    stage_index = stage->second.index;
    if (stage_changed) stage_changed(old_index, stage_index);
  }

  void update(float dt) {
    // Starting comes before rising, so a link queued since the last update moves the level in this
    // one; the stage is then judged by the final level.
    start_rise_or_fall(dt);
    rise(dt);
    report_stage();
  }
};

ClickChainAnimationController::ClickChainAnimationController(const core::Session& session)
    : impl_(std::make_unique<Impl>(session)) {}

ClickChainAnimationController::~ClickChainAnimationController() = default;

void ClickChainAnimationController::on_game_action(const logic::GameAction& action) {
  if (breaks_chain(action)) impl_->break_chain();
}

bool ClickChainAnimationController::is_finished() { return false; }

// A clock running backwards would raise a falling level.
void ClickChainAnimationController::update(float dt) { impl_->update(std::max(dt, 0.0f)); }

void ClickChainAnimationController::add_step() { impl_->add_step(); }

// Disabling turns away new links only: queued ones still rise, and the fall and a break go on.
void ClickChainAnimationController::set_enabled(bool enabled) { impl_->enabled = enabled; }

bool ClickChainAnimationController::is_enabled() const { return impl_->enabled; }

float ClickChainAnimationController::level() const { return impl_->level; }

int ClickChainAnimationController::stage_position() const {
  if (impl_->stages.empty()) return 0;
  // Counts places in the percent order, which can differ from Stage::index: sections at 0.6 and
  // 0.3 have indexes 0 and 1 but positions 1 and 0.
  return static_cast<int>(std::distance(impl_->stages.cbegin(), impl_->stage_of(impl_->level)));
}

int ClickChainAnimationController::chain_length() const { return impl_->chain_length; }

void ClickChainAnimationController::set_stage_changed_callback(StageChangedCallback callback) {
  impl_->stage_changed = std::move(callback);
}

void ClickChainAnimationController::set_step_added_callback(StepAddedCallback callback) {
  impl_->step_added = std::move(callback);
}

void ClickChainAnimationController::set_chain_broken_callback(ChainBrokenCallback callback) {
  impl_->chain_broken = std::move(callback);
}

}  // namespace corva::tidewell::gui

/*
 * Reads the rewards for finishing a level from a property node into fields. The constructor only
 * stores where to read, and the getters answer 0 or false until load has run. Since the holder and
 * its updaters are kept, the values can change after load without another call.
 */
#include "core/LevelFinishSettings.hpp"

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"

namespace corva::tidewell::core {

using properties::make_value_updater;

struct LevelFinishSettings::Impl {
  std::string manager_id;
  std::string node_path;
  int inc_money = 0;
  bool reset_money = false;
  unsigned campaign_progress_index = 0;
  unsigned inc_experience = 0;
  // Kept so that edits in the property editor keep reaching the fields; it
  // goes first, with its updaters.
  std::unique_ptr<kite::KitePropertyHolder> holder;
};

LevelFinishSettings::LevelFinishSettings(const std::string& node_path, const std::string& manager_id)
    : impl(std::make_unique<Impl>()) {
  impl->manager_id = manager_id;
  impl->node_path = node_path;
}

// Defaulted here because Impl is an incomplete type in the header.
LevelFinishSettings::~LevelFinishSettings() = default;

bool LevelFinishSettings::load() {
  // Its updaters write straight into Impl, so the holder must not outlive it; keeping it as a
  // member of Impl ensures that.
  auto holder = std::make_unique<kite::KitePropertyHolder>(impl->node_path, impl->manager_id);
  holder->get_int("inc_money", 0, make_value_updater(&impl->inc_money));
  holder->get_bool("reset_money", false, make_value_updater(&impl->reset_money));
  // This field and inc_experience are unsigned but read through get_int, so the node is expected
  // to hold 0 or more.
  holder->get_int("campaign_progress_index", 0, make_value_updater(&impl->campaign_progress_index));
  holder->get_int("inc_experience", 0, make_value_updater(&impl->inc_experience));
  // Stored last: if a read above raises, the holder of an earlier load stays in place.
  impl->holder = std::move(holder);
  return true;
}

int LevelFinishSettings::inc_money() const { return impl->inc_money; }
bool LevelFinishSettings::reset_money() const { return impl->reset_money; }
unsigned LevelFinishSettings::campaign_progress_index() const { return impl->campaign_progress_index; }
unsigned LevelFinishSettings::inc_experience() const { return impl->inc_experience; }

}  // namespace corva::tidewell::core

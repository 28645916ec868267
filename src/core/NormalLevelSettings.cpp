/*
 * Reads a normal level's settings node into plain fields and makes missions from it. The
 * constructor only fills the creators' table and stores where the node is; load() resolves the
 * kinds first, then reads the values, then makes a trial mission, which needs the mission kind.
 * The single numbers and the flag stay bound to the document through a kept property holder, while
 * the kinds and the two pairs are copied once per load.
 */
#include "core/NormalLevelSettings.hpp"

#include "core/normal_mission_creators.hpp"
#include "core/text_readers.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MissionKind.hpp"

namespace corva::tidewell::core {

using properties::make_value_updater;

namespace {

// The static's initializer runs on the first call only, and the comma turns the registration call
// into the value true. If registration raises, the static stays uninitialized and the next call
// tries again.
void register_creators_once() {
  static const bool registered = (register_normal_mission_creators(), true);
  (void)registered;
}

}  // namespace

struct NormalLevelSettings::Impl {
  void read_kinds();
  void read_values();

  std::string manager_id;
  std::string node_path;
  // Both kinds are -1 until read_kinds() has resolved their names.
  int mission_kind = -1;
  int cleaner_kind = -1;
  float customer_waiting_time = 0;
  float customer_idle_time_min = 0;
  float customer_idle_time_max = 0;
  unsigned customer_orders_min = 0;
  unsigned customer_orders_max = 0;
  float customers_appearance_delay = 0;
  std::pair<float, float> shark_fear_time{0.0f, 0.0f};
  std::pair<int, int> shark_scare_cycles{0, 0};
  float shark_speed = 0;
  bool shark_enabled = false;
  unsigned shark_afraid_n_customers = 0;
  // Kept so that edits in the property editor keep reaching the fields; it
  // goes first, with its updaters.
  std::unique_ptr<kite::KitePropertyHolder> holder;
};

// The kinds are read once: a name becomes a kind, an empty one is rejected.
void NormalLevelSettings::Impl::read_kinds() {
  // A node without cleaner_kind gets "seller"; an entry that is present but empty raises below.
  const std::string cleaner = kite::KitePropertyHolder(node_path, manager_id).value_text("cleaner_kind", "seller");
  if (cleaner.empty()) {
    raise_runtime_error(CORVA_HERE, "Invalid cleaner kind");
  }
  cleaner_kind = logic::cleaner_kind_type_of(cleaner);

  // The default here is empty, so a missing mission kind is rejected just like an empty one.
  const std::string mission = kite::KitePropertyHolder(node_path, manager_id).value_text("mission_kind", "");
  if (mission.empty()) {
    raise_runtime_error(CORVA_HERE, "Invalid mission kind");
  }
  mission_kind = logic::mission_kind_type_of(mission);
}

void NormalLevelSettings::Impl::read_values() {
  // The updaters hold addresses of this Impl's fields, which stay fixed because Impl sits behind a
  // unique_ptr. The new holder stays local until the reads are done, so if one raises, the holder
  // of an earlier load is kept.
  auto bound = std::make_unique<kite::KitePropertyHolder>(node_path, manager_id);
  bound->get_float("customer_waiting_time", 10.0f, make_value_updater(&customer_waiting_time));
  bound->get_float("customer_idle_time_min", 2.0f, make_value_updater(&customer_idle_time_min));
  bound->get_float("customer_idle_time_max", 10.0f, make_value_updater(&customer_idle_time_max));
  bound->get_float("customer_orders_min", 1.0f, make_value_updater(&customer_orders_min));
  bound->get_float("customer_orders_max", 1.0f, make_value_updater(&customer_orders_max));
  bound->get_float("customers_appearance_delay", 1.0f, make_value_updater(&customers_appearance_delay));
  bound->get_float("shark_speed", 0.0f, make_value_updater(&shark_speed));
  bound->get_bool("shark_enabled", false, make_value_updater(&shark_enabled));
  bound->get_int("shark_afraid_n_customers", 1, make_value_updater(&shark_afraid_n_customers));
  // The pairs are parsed from text without an updater, so a later edit reaches them only at the
  // next load(). A missing shark_scare_cycles becomes {5, 5}.
  shark_fear_time = float_pair_from_text(bound->value_text("shark_fear_time", "0; 0"));
  const math::Point2<int> cycles = point_from_text(bound->value_text("shark_scare_cycles", "5; 5"));
  shark_scare_cycles = {cycles.x, cycles.y};
  holder = std::move(bound);
}

NormalLevelSettings::NormalLevelSettings(const std::string& node_path, const std::string& manager_id)
    : impl(std::make_unique<Impl>()) {
  register_creators_once();
  impl->manager_id = manager_id;
  impl->node_path = node_path;
}

NormalLevelSettings::~NormalLevelSettings() = default;

bool NormalLevelSettings::load() {
  impl->read_kinds();
  impl->read_values();
  create_mission();  // a mission that cannot be made fails here, not when the level starts
  return true;
}

int NormalLevelSettings::mission_kind() const { return impl->mission_kind; }
int NormalLevelSettings::cleaner_kind() const { return impl->cleaner_kind; }
float NormalLevelSettings::customer_waiting_time() const { return impl->customer_waiting_time; }
float NormalLevelSettings::customer_idle_time_min() const { return impl->customer_idle_time_min; }
float NormalLevelSettings::customer_idle_time_max() const { return impl->customer_idle_time_max; }
unsigned NormalLevelSettings::customer_orders_min() const { return impl->customer_orders_min; }
unsigned NormalLevelSettings::customer_orders_max() const { return impl->customer_orders_max; }
float NormalLevelSettings::customers_appearance_delay() const { return impl->customers_appearance_delay; }
std::pair<float, float> NormalLevelSettings::shark_fear_time() const { return impl->shark_fear_time; }
std::pair<int, int> NormalLevelSettings::shark_scare_cycles() const { return impl->shark_scare_cycles; }
float NormalLevelSettings::shark_speed() const { return impl->shark_speed; }
bool NormalLevelSettings::shark_enabled() const { return impl->shark_enabled; }
unsigned NormalLevelSettings::shark_afraid_n_customers() const { return impl->shark_afraid_n_customers; }

// The kind comes from the last load() and is -1 before it, while the creator gets the node path to
// read from. After mission_kind changes in the document, load() must run again before a mission of
// the new kind can be made.
std::shared_ptr<logic::MissionBase> NormalLevelSettings::create_mission() const {
  return create_normal_mission(impl->mission_kind, impl->node_path, impl->manager_id);
}

}  // namespace corva::tidewell::core

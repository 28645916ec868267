#include "core/SearchLevelSettings.hpp"

#include <functional>
#include <map>
#include <vector>

#include "core/id_list.hpp"
#include "core/numbered_holders.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/ValueUpdater.hpp"
#include "logic/ItemsCountMission.hpp"
#include "logic/MissionKind.hpp"

namespace corva::tidewell::core {

namespace {

using MissionPtr = std::shared_ptr<logic::MissionBase>;
// A creator takes the path of the mission's group, not a holder over it: the
// group of a mission that has no properties of its own (the items count's)
// is not in the document, and a holder would add it, so that merely loading
// or starting the level would mark the document for saving.
using Creator = std::function<MissionPtr(const std::string& mission_path, const std::string& manager_id)>;

std::map<int, Creator>& search_mission_creators() {
  static std::map<int, Creator> creators;
  return creators;
}

void register_creators_once() {
  static const bool registered = (register_search_mission_creators(), true);
  (void)registered;
}

[[noreturn]] void cannot_create_items_count_mission(int line) {
  raise_runtime_error(
      SourceLocation{".\\Core\\SearchLevelSettings", line, "corva::tidewell::core::create_items_count_mission"},
      "Cannot create ItemsCountMission");
}

}  // namespace

struct SearchLevelSettings::Impl {
  void load();
  MissionPtr create_mission() const;

  std::string manager_id;
  std::string node_path;
  int mission_kind = -1;
  bool is_night = true;
  // Kept so that edits of "is_night" keep reaching the field; it goes first,
  // with its updater.
  std::unique_ptr<kite::KitePropertyHolder> holder;
};

void SearchLevelSettings::Impl::load() {
  auto bound = std::make_unique<kite::KitePropertyHolder>(node_path, manager_id);
  const std::string mission = bound->value_text("mission_kind", "");
  if (mission.empty()) {
    raise_runtime_error(
        SourceLocation{".\\Core\\SearchLevelSettings", __LINE__, "corva::tidewell::core::SearchLevelSettings::Impl::load"},
        "Invalid mission kind");
  }
  mission_kind = logic::mission_kind_type_of(mission);
  bound->get_bool("is_night", true, properties::make_value_updater(&is_night));
  holder = std::move(bound);
}

MissionPtr SearchLevelSettings::Impl::create_mission() const {
  const auto kind = static_cast<logic::MissionKind>(mission_kind);
  const auto& creators = search_mission_creators();
  const auto found = creators.find(kind);
  if (found == creators.end()) {
    const std::string message = "Invalid mission kind for a search level: '" + logic::name_of(kind) + "'";
    raise_runtime_error(CORVA_HERE, message.c_str());
  }
  return found->second(node_path + "/" + logic::name_of(kind), manager_id);
}

SearchLevelSettings::SearchLevelSettings(const std::string& node_path, const std::string& manager_id)
    : impl(std::make_unique<Impl>()) {
  impl->manager_id = manager_id;
  impl->node_path = node_path;
  register_creators_once();
}

SearchLevelSettings::~SearchLevelSettings() = default;

bool SearchLevelSettings::load() {
  impl->load();
  impl->create_mission();  // a mission that cannot be made fails here, not when the level starts
  return true;
}

int SearchLevelSettings::mission_kind() const { return impl->mission_kind; }
bool SearchLevelSettings::is_night() const { return impl->is_night; }
MissionPtr SearchLevelSettings::create_mission() const { return impl->create_mission(); }

void register_search_mission_creators() {
  search_mission_creators()[logic::mission_items_count] = create_items_count_mission;
}

MissionPtr create_items_count_mission(const std::string& mission_path, const std::string& manager_id) {
  auto mission = std::make_shared<logic::ItemsCountMission>();
  for (const std::string& task_path : numbered_holder_paths(manager_id, mission_path + "/task.")) {
    kite::KitePropertyHolder task_holder(task_path, manager_id);
    const std::vector<std::string> ids = split_id_list(task_holder.value_text("item_ids", ""));
    if (ids.empty()) {
      cannot_create_items_count_mission(__LINE__);  // the mission names a task by its first id
    }
    mission->add_task(ids.data(), static_cast<int>(ids.size()));
  }
  if (mission->task_count() == 0) {
    cannot_create_items_count_mission(__LINE__);
  }
  return mission;
}

}  // namespace corva::tidewell::core

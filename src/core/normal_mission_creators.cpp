/*
 * Turns a mission kind and a level's settings node into a mission object. create_normal_mission
 * looks the kind up in a process-wide table, which register_normal_mission_creators must have
 * filled first, and the creator it finds reads the node named after its kind. Single missions read
 * their values directly, task missions gather a numbered series of nodes, and the composite
 * mission calls back into create_normal_mission for each part it names.
 */
#include "core/normal_mission_creators.hpp"

#include <functional>
#include <map>
#include <vector>

#include "core/id_list.hpp"
#include "core/numbered_holders.hpp"
#include "core/read_once.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "logic/CompositeMission.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ItemKind.hpp"
#include "logic/MissionKind.hpp"
#include "logic/MissionTask.hpp"
#include "logic/MoneyMission.hpp"
#include "logic/ServedCustomerKindMission.hpp"
#include "logic/ServedCustomersKindMission.hpp"
#include "logic/ServedCustomersMission.hpp"
#include "logic/TookItemMission.hpp"
#include "logic/TookItemsMission.hpp"

namespace corva::tidewell::core {

namespace {

using MissionPtr = std::shared_ptr<logic::MissionBase>;
using Creator = std::function<MissionPtr(const std::string& settings_path, const std::string& manager_id)>;

// Keyed by the plain int that create_normal_mission receives. Until registration has run the table
// is empty, and every kind raises there.
std::map<int, Creator>& normal_mission_creators() {
  static std::map<int, Creator> creators;
  return creators;
}

std::string mission_path(const std::string& settings_path, logic::MissionKind kind) {
  return settings_path + "/" + logic::name_of(kind);
}

// An empty kind text means "any kind" (-1); an unknown name raises.
int customer_kind_of(const std::string& text) { return text.empty() ? -1 : logic::customer_kind_type_of(text); }
int item_kind_of(const std::string& text) { return text.empty() ? -1 : logic::item_kind_type_of(text); }

// The names of one task list: the task's count, its kind and how a kind
// text becomes a kind.
struct TaskProperties {
  // Property that holds the task's target, such as "n_customers".
  const char* count;
  // Property that holds the kind as text, such as "item_id".
  const char* kind;
  // A plain function pointer, which lets one reader serve customer tasks and item tasks alike.
  int (*kind_of)(const std::string&);
};

// The tasks "task.00001", "task.00002" ... of the mission's node.
std::vector<logic::MissionTask> read_tasks(const std::string& path, const std::string& manager_id,
                                           const TaskProperties& names) {
  std::vector<logic::MissionTask> tasks;
  // The series ends at the first gap: with task.00001 and task.00003 present, only the first
  // becomes a task.
  for (const std::string& task_path : numbered_holder_paths(manager_id, path + "/task.")) {
    kite::KitePropertyHolder holder(task_path, manager_id);
    logic::MissionTask task;
    // The float read decides how a missing count is written to the document; the value kept is
    // unsigned, and 0 by default.
    task.target = read_float_as_unsigned(holder, names.count, 0.0f);
    task.kind = names.kind_of(holder.value_text(names.kind, ""));
    tasks.push_back(task);
  }
  return tasks;
}

// A task mission without tasks has nothing to count and would never end.
template <class Mission>
MissionPtr create_task_mission(const std::string& settings_path, const std::string& manager_id,
                               logic::MissionKind kind, const TaskProperties& names, const char* no_tasks_message) {
  // The kind serves only to find the node, while the class made comes from the template argument,
  // so callers must pass the two as a matching pair.
  const std::vector<logic::MissionTask> tasks = read_tasks(mission_path(settings_path, kind), manager_id, names);
  if (tasks.empty()) {
    raise_runtime_error(CORVA_HERE, no_tasks_message);
  }
  return std::make_shared<Mission>(tasks.data(), static_cast<int>(tasks.size()));
}

}  // namespace

void register_normal_mission_creators() {
  auto& creators = normal_mission_creators();
  // Assigning by key means that a repeated call writes the same seven entries again and leaves the
  // table as it was.
  creators[logic::mission_money] = create_money_mission;
  creators[logic::mission_served_customers] = create_served_customers_mission;
  creators[logic::mission_served_customer_kind] = create_served_customer_kind_mission;
  creators[logic::mission_served_customers_kind] = create_served_customers_kind_mission;
  creators[logic::mission_took_item] = create_took_item_mission;
  creators[logic::mission_took_items] = create_took_items_mission;
  creators[logic::mission_composite] = create_composite_mission;
}

MissionPtr create_normal_mission(int mission_kind, const std::string& settings_path, const std::string& manager_id) {
  const auto& creators = normal_mission_creators();
  // The table is taken as const, so looking up an unknown kind cannot insert an empty creator that
  // a later call would then run.
  const auto found = creators.find(mission_kind);
  if (found == creators.end()) {
    const std::string message = "Invalid mission kind for a normal level: '" +
                                logic::name_of(static_cast<logic::MissionKind>(mission_kind)) + "'";
    raise_runtime_error(CORVA_HERE, message.c_str());
  }
  return found->second(settings_path, manager_id);
}

// The amount is kept as a signed int, while the customer and item counts of the other missions are
// read as unsigned.
MissionPtr create_money_mission(const std::string& settings_path, const std::string& manager_id) {
  kite::KitePropertyHolder holder(mission_path(settings_path, logic::mission_money), manager_id);
  return std::make_shared<logic::MoneyMission>(read_float_as_int(holder, "n_money_earned", 0.0f));
}

// A missing n_customers is no error here: the mission is made with a count of 0.
MissionPtr create_served_customers_mission(const std::string& settings_path, const std::string& manager_id) {
  kite::KitePropertyHolder holder(mission_path(settings_path, logic::mission_served_customers), manager_id);
  return std::make_shared<logic::ServedCustomersMission>(read_float_as_unsigned(holder, "n_customers", 0.0f));
}

MissionPtr create_served_customer_kind_mission(const std::string& settings_path, const std::string& manager_id) {
  kite::KitePropertyHolder holder(mission_path(settings_path, logic::mission_served_customer_kind), manager_id);
  const unsigned count = read_float_as_unsigned(holder, "n_customers", 0.0f);
  // The property may be left out: a missing or empty customer_kind becomes -1, any kind. An
  // unknown name raises before a mission is made.
  const int kind = customer_kind_of(holder.value_text("customer_kind", ""));
  return std::make_shared<logic::ServedCustomerKindMission>(kind, count);
}

// Each task node pairs its own count with its own kind, where create_served_customer_kind_mission
// reads a single pair from the mission's node.
MissionPtr create_served_customers_kind_mission(const std::string& settings_path, const std::string& manager_id) {
  return create_task_mission<logic::ServedCustomersKindMission>(
      settings_path, manager_id, logic::mission_served_customers_kind,
      {"n_customers", "customer_kind", customer_kind_of}, "Cannot create ServedCustomersKindMission without tasks");
}

MissionPtr create_took_item_mission(const std::string& settings_path, const std::string& manager_id) {
  kite::KitePropertyHolder holder(mission_path(settings_path, logic::mission_took_item), manager_id);
  const unsigned count = read_float_as_unsigned(holder, "n_items", 0.0f);
  const std::string item_id = holder.value_text("item_id", "");
  // Unlike a customer kind, an item kind cannot be left open: the mission names
  // its kind on every item taken, and "no kind" would fail there.
  if (item_id.empty()) raise_runtime_error(CORVA_HERE, "Cannot create TookItemMission without item_id");
  // The -1 branch of item_kind_of is out of reach here, since an empty item_id has already raised.
  return std::make_shared<logic::TookItemMission>(item_kind_of(item_id), count);
}

// Takes the same reading path as the served-customers tasks; only the property names, the
// text-to-kind function and the mission class differ.
MissionPtr create_took_items_mission(const std::string& settings_path, const std::string& manager_id) {
  return create_task_mission<logic::TookItemsMission>(settings_path, manager_id, logic::mission_took_items,
                                                      {"n_items", "item_id", item_kind_of},
                                                      "Cannot create TookItemsMission without tasks");
}

MissionPtr create_composite_mission(const std::string& settings_path, const std::string& manager_id) {
  // The text is held in a string of its own, so it outlives the temporary holder, which goes at
  // the end of this statement.
  const std::string ids =
      kite::KitePropertyHolder(mission_path(settings_path, logic::mission_composite), manager_id).value_text("ids", "");
  // With no ids the loop below does not run and the composite is returned without parts, whereas
  // the task missions raise when they find no tasks.
  auto composite = std::make_shared<logic::CompositeMission>();
  // A name listed twice adds two separate missions with the same parameters, because both read the
  // same node.
  for (const std::string& name : split_id_list(ids)) {
    const logic::MissionKind kind = logic::mission_kind_type_of(name);
    if (kind == logic::mission_composite) {
      raise_runtime_error(CORVA_HERE, "Invalid mission kind in a composite mission: 'mission-composite'");
    }
    // Parts receive the level's settings path, not the composite's node, so their nodes are
    // siblings of the composite's node and not its children. A part that raises ends the whole
    // creation, and the half-filled composite is dropped.
    composite->add(create_normal_mission(kind, settings_path, manager_id));
  }
  return composite;
}

}  // namespace corva::tidewell::core

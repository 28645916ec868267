/*
 * Builds the catalogue of levels from a folder tree and answers lookups in it. load passes the
 * files of each subfolder to load_group, which has load_level register the property document, read
 * the kind, create the descriptor and validate it. Accepted levels are appended to their group's
 * vector in listing order. The lookups hand out references into these vectors, so take them after
 * loading is done: a later append can move the entries.
 */
#include "core/Levels.hpp"

#include <map>
#include <vector>

#include "core/LevelDescriptorBase.hpp"
#include "core/LevelDescriptorCreator.hpp"
#include "core/LevelKind.hpp"
#include "core/list_directory.hpp"
#include "core/lower_case.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/paths.hpp"

namespace corva::tidewell::core {

static LogChannel channel("core.Levels", log_channel_info, 0);

namespace {

using Group = std::vector<LevelInfo>;

// Reads the level's kind, creates its descriptor and lets it read its
// sections; false (the level is left out) when they are not valid.
bool load_level(const std::string& group_id, const std::string& path, LevelInfo& entry) {
  // The path ends in lower-cased names, so the id is in lower case too. Group "east" and level
  // "l01" give the document id "east-l01" and the node "root/levels/east/l01".
  const std::string level_id(split_path(path).base_name);
  const std::string manager_id = group_id + "-" + level_id;
  kite::PropertyManagerRegistry* registry = kite::property_manager_registry();
  if (!registry) raise_runtime_error(CORVA_HERE, "Cannot load level: no property manager registry");
  // The document has to be registered before the holder below is made, as the holder finds it by
  // the same manager id.
  registry->load(manager_id, path);

  kite::KitePropertyHolder holder("root/levels/" + group_id + "/" + level_id, manager_id);
  // The empty fallback names no kind, so a level without "kind" raises instead of passing as a
  // normal one.
  const LevelKind kind = level_kind_type_of(holder.value_text("kind", ""));
  channel << "Loading level: " << group_id << "/" << level_id << std::endl;

  std::shared_ptr<LevelDescriptorBase> descriptor = LevelDescriptorCreator()(kind, group_id, level_id, manager_id);
  if (!descriptor->is_valid()) return false;
  // Written only on success, so a rejected level leaves the caller's entry empty.
  entry = LevelInfo(descriptor, kind, level_id);
  return true;
}

}  // namespace

struct Levels::Impl {
  std::map<std::string, Group> groups;

  void load_group(const std::string& folder, const std::string& name, const std::vector<std::string>& files) {
    // The lookups compare ids exactly, so callers must pass the group id in lower case.
    const std::string group_id = lower_case(name);
    for (const std::string& file : files) {
      LevelInfo entry;
      // Nothing is cleared beforehand: loading the same folder again appends its levels a second
      // time, and find keeps answering the first of each.
      if (load_level(group_id, folder + "/" + group_id + "/" + lower_case(file), entry))
        groups[group_id].push_back(entry);
    }
    // The subscript creates the group even when no level was accepted, so levels_size answers 0
    // for an empty folder instead of raising.
    channel << "For beach: " << group_id << " - " << groups[group_id].size() << " levels loaded" << std::endl;
  }

  // The message comes from the caller, so the error tells which lookup failed.
  Group& group(const std::string& group_id, const char* missing_message) {
    const auto found = groups.find(group_id);
    if (found == groups.end()) raise_runtime_error(CORVA_HERE, missing_message);
    return found->second;
  }

  // The first level of the group with the id, compared exactly.
  LevelInfo& find(const std::string& group_id, const std::string& level_id) {
    for (LevelInfo& entry : group(group_id, "Attempt to take level of non-existent group"))
      if (entry.level_id() == level_id) return entry;
    raise_runtime_error(CORVA_HERE, "Attempt to take level on invalid level_id");
  }
};

Levels::Levels() : impl_(std::make_unique<Impl>()) {}

Levels::~Levels() = default;

void Levels::load(const std::string& folder) {
  std::vector<std::string> names;
  list_directory(folder + "/*.*", names);
  for (const std::string& name : names) {
    std::vector<std::string> files;
    list_directory(folder + "/" + name + "/*.xml", files);
    impl_->load_group(folder, name, files);
  }
}

unsigned Levels::levels_size(const std::string& group_id) const {
  return static_cast<unsigned>(impl_->group(group_id, "Attempt to take size of non-existent level's group").size());
}

const LevelInfo& Levels::level(const std::string& group_id, unsigned index) const {
  const Group& levels = impl_->group(group_id, "Attempt to take level of non-existent group");
  // A group of 3 levels takes the indices 0 to 2; in an empty group every index raises.
  if (index >= levels.size()) raise_runtime_error(CORVA_HERE, "Attempt to take level on invalid index");
  return levels[index];
}

const LevelInfo& Levels::level(const std::string& group_id, const std::string& level_id) const {
  // A const unique_ptr still gives a non-const Impl, which lets this lookup and get_level share
  // one find.
  return impl_->find(group_id, level_id);
}

// Gives the stored entry itself, so lacks set through it show in the const lookups as well.
LevelInfo& Levels::get_level(const std::string& group_id, const std::string& level_id) {
  return impl_->find(group_id, level_id);
}

}  // namespace corva::tidewell::core

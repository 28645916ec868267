/*
 * Picks the function that builds a level's descriptor from a table keyed by kind, and calls it.
 * The table is one static map shared by all LevelDescriptorCreator objects, and constructing any
 * of them makes sure it is filled before a lookup can happen. A new kind needs an entry in the
 * constructor.
 */
#include "core/LevelDescriptorCreator.hpp"

#include <functional>
#include <map>

#include "core/LevelKind.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "corva/Exception.hpp"

namespace corva::tidewell::core {

namespace {

using Creator = std::function<std::shared_ptr<LevelDescriptorBase>(const std::string&, const std::string&,
                                                                   const std::string&)>;

// A static inside the function is built at the first call, so the table exists even if a creator
// is made during static initialisation.
std::map<int, Creator>& level_descriptor_creators() {
  static std::map<int, Creator> creators;
  return creators;
}

}  // namespace

LevelDescriptorCreator::LevelDescriptorCreator() {
  auto& creators = level_descriptor_creators();
  if (!creators.empty()) return;
  creators[level_normal] = create_normal_level_descriptor;
  creators[level_search] = create_search_level_descriptor;
}

std::shared_ptr<LevelDescriptorBase> LevelDescriptorCreator::operator()(int kind, const std::string& group_id,
                                                                        const std::string& level_id,
                                                                        const std::string& manager_id) const {
  const auto& creators = level_descriptor_creators();
  const auto creator = creators.find(kind);
  // The kind is a plain int, so values outside LevelKind can arrive. Using find keeps an unknown
  // kind from adding an empty function to the shared table.
  if (creator == creators.end()) raise_runtime_error(CORVA_HERE, "Attempt to call non-existent level's descriptor creator");
  return creator->second(group_id, level_id, manager_id);
}

}  // namespace corva::tidewell::core

/*
 * Keeps property managers by id and gives them out as plain pointers, with one registry published
 * for the whole process. Loading opens a file into a new manager and marks it read-only when the
 * registry is, or when an archive holds the file. The lookup functions at the end go through the
 * published registry and give null when there is none or it lacks the id.
 */
#include "corva/kite/PropertyManagerRegistry.hpp"

#include "corva/kite/KitePropertyManager.hpp"
#include "engine/PakInterface.hpp"

namespace corva::kite {

namespace {

// Not owned: whoever publishes a registry must publish null or another one before destroying it.
PropertyManagerRegistry* published_registry = nullptr;

// A file that an archive holds is the installation's content: a save would
// land in the program folder beside the archive, whose entry still wins on
// the next read.
bool held_by_archives(const std::string& file_name) {
  Kite::PakInterface* archives = Kite::GetSharedPakInterface();
  return archives != nullptr && archives->IsInPak(file_name.c_str());
}

}  // namespace

PropertyManagerRegistry::PropertyManagerRegistry() = default;

PropertyManagerRegistry::~PropertyManagerRegistry() = default;

void PropertyManagerRegistry::load(const std::string& id, const std::string& file_name) {
  auto manager = std::make_shared<KitePropertyManager>();
  manager->open(file_name);
  if (read_only_ || held_by_archives(file_name)) {
    manager->set_read_only();
  }
  // Loading an id again replaces its manager, so a pointer obtained earlier may no longer be
  // valid.
  managers_[id] = std::move(manager);
}

KitePropertyManager* PropertyManagerRegistry::properties_of(const std::string& id) const {
  auto found = managers_.find(id);
  return found == managers_.end() ? nullptr : found->second.get();
}

void PropertyManagerRegistry::make_read_only() {
  // The flag covers managers loaded later, the loop those already here.
  read_only_ = true;
  for (const auto& [id, manager] : managers_) {
    manager->set_read_only();
  }
}

void set_property_manager_registry(PropertyManagerRegistry* registry) { published_registry = registry; }

PropertyManagerRegistry* property_manager_registry() { return published_registry; }

KitePropertyManager* property_manager_by_id(const std::string& id) {
  return published_registry == nullptr ? nullptr : published_registry->properties_of(id);
}

KitePropertyManager* property_manager(bool common) {
  return property_manager_by_id(common ? common_property_manager_id : lang_property_manager_id);
}

KitePropertyManager* common_property_manager() { return property_manager(true); }

KitePropertyManager* lang_property_manager() { return property_manager(false); }

}  // namespace corva::kite

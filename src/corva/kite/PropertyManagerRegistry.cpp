#include "corva/kite/PropertyManagerRegistry.hpp"

#include "corva/kite/KitePropertyManager.hpp"

namespace corva::kite {

namespace {
PropertyManagerRegistry* published_registry = nullptr;
}

PropertyManagerRegistry::PropertyManagerRegistry() = default;

PropertyManagerRegistry::~PropertyManagerRegistry() = default;

void PropertyManagerRegistry::load(const std::string& id, const std::string& file_name) {
  auto manager = std::make_shared<KitePropertyManager>();
  manager->open(file_name);
  if (read_only_) {
    manager->set_read_only();
  }
  managers_[id] = std::move(manager);
}

KitePropertyManager* PropertyManagerRegistry::properties_of(const std::string& id) const {
  auto found = managers_.find(id);
  return found == managers_.end() ? nullptr : found->second.get();
}

void PropertyManagerRegistry::make_read_only() {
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

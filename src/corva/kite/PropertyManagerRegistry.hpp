#pragma once

#include <map>
#include <memory>
#include <string>

namespace corva::kite {

class KitePropertyManager;

// The ids of the language-independent properties file and of the current
// language's properties file.
inline constexpr const char* common_property_manager_id = "common_property_manager_id";
inline constexpr const char* lang_property_manager_id = "lang_property_manager_id";

// Owns the layer's property managers under their ids. The application's
// implementation object owns the one registry and publishes it.
class PropertyManagerRegistry {
 public:
  using Managers = std::map<std::string, std::shared_ptr<KitePropertyManager>>;

  PropertyManagerRegistry();
  // Every manager saves itself when it is modified and writable.
  ~PropertyManagerRegistry();
  PropertyManagerRegistry(const PropertyManagerRegistry&) = delete;
  PropertyManagerRegistry& operator=(const PropertyManagerRegistry&) = delete;

  // Reads the file into a new manager kept under the id, replacing (and so
  // releasing) a manager that had the id. A file held by the mounted
  // archives is never written.
  void load(const std::string& id, const std::string& file_name);
  KitePropertyManager* properties_of(const std::string& id) const;
  // From now on no manager of the registry writes its file.
  void make_read_only();
  const Managers& managers() const { return managers_; }

 private:
  Managers managers_;
  bool read_only_ = false;
};

void set_property_manager_registry(PropertyManagerRegistry* registry);
// The published registry, or null.
PropertyManagerRegistry* property_manager_registry();

// Null when there is no registry or no manager of the id.
KitePropertyManager* common_property_manager();
KitePropertyManager* lang_property_manager();
KitePropertyManager* property_manager(bool common);
KitePropertyManager* property_manager_by_id(const std::string& id);

}  // namespace corva::kite

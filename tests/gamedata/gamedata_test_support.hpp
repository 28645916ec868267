#pragma once

#include <filesystem>
#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"

// Helpers shared by the game-data suites.
namespace gamedata_test {

// The sample content tree of the repository (read only: copy it before a test
// may write).
inline std::filesystem::path sample_content() {
  return std::filesystem::path(CORAL_SOURCE_DIR) / "content";
}

// A copy of the sample content tree under folder.
inline void copy_sample_content(const std::string& folder) {
  std::filesystem::copy(sample_content(), folder, std::filesystem::copy_options::recursive);
}

// A property manager registry published for the test's life, read only so
// that nothing a test loads is written back.
class ScopedRegistry {
 public:
  ScopedRegistry() {
    registry_.make_read_only();
    corva::kite::set_property_manager_registry(&registry_);
  }
  ~ScopedRegistry() { corva::kite::set_property_manager_registry(nullptr); }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  corva::kite::PropertyManagerRegistry& get() { return registry_; }

 private:
  corva::kite::PropertyManagerRegistry registry_;
};

}  // namespace gamedata_test

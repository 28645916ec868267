#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "support/TempFolder.hpp"

namespace props_test {

// A published registry with an empty common and language manager, each with
// its file in a folder of its own.
class RegistryFixture : public ::testing::Test {
 protected:
  RegistryFixture() : registry(std::make_unique<corva::kite::PropertyManagerRegistry>()) {
    corva::kite::set_property_manager_registry(registry.get());
    registry->load(corva::kite::common_property_manager_id, folder.file("properties.xml"));
    registry->load(corva::kite::lang_property_manager_id, folder.file("properties_en.xml"));
  }
  ~RegistryFixture() override {
    registry.reset();
    corva::kite::set_property_manager_registry(nullptr);
  }

  corva::kite::KitePropertyManager& common() { return *corva::kite::common_property_manager(); }
  corva::kite::KitePropertyManager& lang() { return *corva::kite::lang_property_manager(); }

  test_support::TempFolder folder;
  std::unique_ptr<corva::kite::PropertyManagerRegistry> registry;
};

}  // namespace props_test

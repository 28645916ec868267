#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "support/TempFolder.hpp"

namespace gamedata_test {

// A published property manager registry over a temporary folder, in which a
// test registers small level documents.
class LevelDocumentTest : public ::testing::Test {
 protected:
  LevelDocumentTest() : registry(std::make_unique<corva::kite::PropertyManagerRegistry>()) {
    corva::kite::set_property_manager_registry(registry.get());
  }
  ~LevelDocumentTest() override {
    registry.reset();
    corva::kite::set_property_manager_registry(nullptr);
  }

  // Writes a level file whose level node "root/levels/beach/level" holds
  // `body`, and registers it under the manager id "beach-level" in place of
  // the one registered before. Each document has a file of its own, since a
  // replaced manager saves its own file as it goes.
  void add_level(const std::string& body, const std::string& kind = "normal") {
    const std::string path = folder.file("beach/level-" + std::to_string(++documents) + ".xml");
    test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\n"
                                   "<root><levels><beach><level kind=\"" +
                                       kind + "\">" + body + "</level></beach></levels></root>\n");
    registry->load(manager_id, path);
  }

  // The node of a section of the level written by add_level.
  static std::string node(const std::string& section) { return "root/levels/beach/level/" + section; }

  const std::string manager_id = "beach-level";
  int documents = 0;
  test_support::TempFolder folder;
  std::unique_ptr<corva::kite::PropertyManagerRegistry> registry;
};

// The message of the runtime error that `action` raises; fails the test when
// it raises none.
template <class Action>
std::string runtime_error_of(Action action) {
  try {
    action();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  ADD_FAILURE() << "no runtime error raised";
  return {};
}

}  // namespace gamedata_test

#pragma once

#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gamedata/level_document_fixture.hpp"

namespace gamedata_test {

// Small game-data documents written into the test's folder and registered
// under their ids, and edits of their properties as the property editor
// makes them.
class CatalogueTest : public LevelDocumentTest {
 protected:
  // Registers a document whose top element "root" holds `body`.
  void add_document(const std::string& id, const std::string& body) {
    const std::string path = folder.file("documents/" + id + "-" + std::to_string(++documents) + ".xml");
    test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n\n<root>" + body + "</root>\n");
    registry->load(id, path);
  }

  // Registers a copy of a file of the sample content under the id.
  void add_sample_document(const std::string& id, const std::string& content_path) {
    const std::string path = folder.file("sample/" + content_path);
    test_support::write_file(path, test_support::read_file((sample_content() / content_path).string()));
    registry->load(id, path);
  }

  // The property of a registered document; null when it has none.
  corva::properties::Property* property(const std::string& id, const std::string& node, const std::string& name) {
    const auto* group = corva::kite::property_manager_by_id(id)->find_properties(node);
    return group == nullptr ? nullptr : group->find_property(name);
  }

  // Changes the property's text as the property window does.
  void edit(const std::string& id, const std::string& node, const std::string& name, const std::string& text) {
    corva::properties::Property* edited = property(id, node, name);
    ASSERT_NE(edited, nullptr) << node << "/@" << name;
    edited->set_value(text);
  }
};

}  // namespace gamedata_test

#pragma once

#include <string>

#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "support/TempFolder.hpp"

namespace session_test {

// A common properties document holding the given tutorial actions (the
// elements below "root/tutorial/actions"), published for the object's life
// and never written back.
class TutorialDocument {
 public:
  explicit TutorialDocument(const std::string& actions) {
    const std::string path = folder_.file("properties.xml");
    test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><tutorial><actions>" +
                                       actions + "</actions></tutorial></root>\n");
    registry_.get().load(corva::kite::common_property_manager_id, path);
  }

 private:
  test_support::TempFolder folder_;
  gamedata_test::ScopedRegistry registry_;
};

}  // namespace session_test

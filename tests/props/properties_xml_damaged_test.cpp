#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "support/TempFolder.hpp"

namespace corva::kite {
namespace {

// A properties file that breaks off in the middle is read as far as it goes,
// and the whole file is kept beside it before anything can save over it.
TEST(PropertiesXmlDamaged, ReadsWhatItCanAndKeepsTheWholeFileAside) {
  test_support::TempFolder folder;
  const std::string path = folder.file("properties.xml");
  const std::string damaged =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root>\r\n  <game speed=\"238\"/>\r\n"
      "  <shop price=\"12\">\r\n  </wrong>\r\n  <later x=\"1\"/>\r\n</root>\r\n";
  test_support::write_file(path, damaged);

  KitePropertyManager manager;
  manager.open(path);
  properties::Properties* game = manager.find_properties("root/game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->own_property("speed")->value(), "238");
  EXPECT_EQ(manager.find_properties("root/later"), nullptr);
  EXPECT_EQ(test_support::read_file(path + ".bad"), damaged);
  EXPECT_EQ(test_support::read_file(path), damaged);
}

TEST(PropertiesXmlDamaged, AWholeFileIsNotCopied) {
  test_support::TempFolder folder;
  const std::string path = folder.file("properties.xml");
  test_support::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root><a b=\"1\"/></root>");
  KitePropertyManager manager;
  manager.open(path);
  EXPECT_EQ(test_support::read_file(path + ".bad"), "");
}

}  // namespace
}  // namespace corva::kite

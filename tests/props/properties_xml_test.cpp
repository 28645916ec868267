/*
 * Tests how property groups are written to XML and read back. A KitePropertyManager names a group
 * after the path of its element, such as root/game, and turns attributes into properties. The
 * usual pattern here is to write or save properties.xml in the test's folder, open it in a new
 * manager and compare, so that results come from the disk and not from memory. The later tests
 * cover failing saves, whose message boxes are caught by a hook, and the registry, which is
 * published through a global pointer that the tests clear again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/xml/Document.hpp"
#include "platform/message_box.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TempFolder.hpp"

namespace corva::kite {
namespace {

using test_support::read_file;
using test_support::write_file;

// Heads the files written here and is also the exact start expected of a saved file.
constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// Collects the boxes shown while it lives.
class BoxRecorder {
 public:
  // The hook captures this object, so it has to stay where it is while the hook is set. Returning
  // IDOK lets the code under test go on as if the box had been closed, without a window that waits
  // for input.
  BoxRecorder()
      : previous_(platform::set_message_box_hook([this](void*, const char* text, const char* caption, unsigned type) {
          boxes.push_back(std::string(caption) + ": " + text);
          types.push_back(type);
          return platform::IDOK;
        })) {}
  // Puts back the hook found at construction; nested recorders therefore undo each other in
  // reverse order.
  ~BoxRecorder() { platform::set_message_box_hook(previous_); }

  std::vector<std::string> boxes;
  std::vector<unsigned> types;

 private:
  platform::MessageBoxHook previous_;
};

void add(properties::PropertyManager& manager, const std::string& group, const std::string& name,
         const std::string& value) {
  // Looks the group up first, because create_properties would replace an existing group of that
  // name and lose the properties added before.
  properties::Properties* found = manager.find_properties(group);
  if (found == nullptr) {
    found = manager.create_properties(group);
  }
  found->add_property(std::make_shared<properties::Property>(name, value));
}

std::string value_of(const properties::PropertyManager& manager, const std::string& group, const std::string& name) {
  properties::Properties* found = manager.find_properties(group);
  properties::Property* property = found == nullptr ? nullptr : found->own_property(name);
  return property == nullptr ? "<none>" : property->value();
}

// The names come in the order of the manager's map, sorted by name and not as in the file; the
// expected lists are written in that order.
std::vector<std::string> group_names(const properties::PropertyManager& manager) {
  std::vector<std::string> names;
  for (const auto& [name, group] : manager.groups()) {
    names.push_back(name);
  }
  return names;
}

class PropertiesXmlTest : public ::testing::Test {
 protected:
  std::string path() const { return folder.file("properties.xml"); }
  // Reads the file into a new manager, so nothing carries over from the manager that saved it. A
  // file that does not exist is allowed and gives an empty manager.
  std::unique_ptr<KitePropertyManager> reopened() const {
    auto manager = std::make_unique<KitePropertyManager>();
    manager->open(path());
    return manager;
  }

  // As a member of the fixture it outlives the managers local to a test, which may still save into
  // it when they are destroyed.
  test_support::TempFolder folder;
};

TEST_F(PropertiesXmlTest, AGroupIsWrittenAsNestedElementsWithOneAttributePerLine) {
  KitePropertyManager manager;
  // Speed is added before name but is expected after it: attributes are written sorted by name.
  add(manager, "root/game", "speed", "238");
  add(manager, "root/game", "name", "x");
  ASSERT_TRUE(manager.save(path().c_str()));
  EXPECT_EQ(read_file(path()), std::string(declaration) +
                                    "\r\n"
                                    "\r\n"
                                    "<root>\r\n"
                                    "  <game\r\n"
                                    "    name=\"x\"\r\n"
                                    "    speed=\"238\"\r\n"
                                    "  />\r\n"
                                    "</root>");
}

TEST_F(PropertiesXmlTest, EveryTextComesBackAsItWasSaved) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      "  blanks around  ",
      "say \"hi\"",
      "<tag attr='1'>",
      "fish & chips",
      "&amp; stays &lt;literal&gt;",
      "&nbsp;&cr;&unknown;&",
      "trailing &",
      "it's",
      "two\nlines",
      "tab\there",
      "10; 20; 30; 255",
      "\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0",  // windows-1251 text
      "ends with a slash/",
  };
  {
    KitePropertyManager manager;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The same texts go into an element without children and into one that has a child, because
      // the first is closed with "/>" and the second by an end tag of its own. The text ending in
      // a slash matters most for the first form.
      add(manager, "root/leaf", "v" + std::to_string(i), texts[i]);
      add(manager, "root/parent", "v" + std::to_string(i), texts[i]);
    }
    add(manager, "root/parent/child", "x", "1");
    ASSERT_TRUE(manager.save(path().c_str()));
  }
  auto manager = reopened();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(value_of(*manager, "root/leaf", "v" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(value_of(*manager, "root/parent", "v" + std::to_string(i)), texts[i]) << i;
  }
  EXPECT_EQ(value_of(*manager, "root/parent/child", "x"), "1");
}

TEST_F(PropertiesXmlTest, RepeatedElementsEndingInAFullStopAreNumberedPerPath) {
  write_file(path(), std::string(declaration) +
                          "<root><x><y>"
                          "<animation. file=\"a\"/><animation. file=\"b\"/>"
                          "</y></x>"
                          "<z><animation. file=\"c\"/></z>"
                          "<menu><item. id=\"1\"><sub. k=\"p\"/></item.><item. id=\"2\"><sub. k=\"q\"/></item.></menu>"
                          "</root>");
  auto manager = reopened();
  // Counting starts again under another parent: the two animations below x/y get 00001 and 00002,
  // the one below z gets 00001, and so does the sub element inside the second item.
  EXPECT_EQ(group_names(*manager),
            (std::vector<std::string>{"root/menu/item.00001", "root/menu/item.00001/sub.00001", "root/menu/item.00002",
                                      "root/menu/item.00002/sub.00001", "root/x/y/animation.00001",
                                      "root/x/y/animation.00002", "root/z/animation.00001"}));
  EXPECT_EQ(value_of(*manager, "root/x/y/animation.00002", "file"), "b");
  // The numbers given while loading are not a change, so merely opening a file does not cause a
  // save.
  EXPECT_FALSE(manager->is_modified());

  manager->find_properties("root/z/animation.00001")->find_property("file")->set_value("changed");
  manager->flush();
  const std::string saved = read_file(path());
  EXPECT_NE(saved.find("<animation.\r\n"), std::string::npos);
  // The number exists only in memory. On disk the element is "animation." again, and the next load
  // numbers it by its position.
  EXPECT_EQ(saved.find("00001"), std::string::npos);
  auto again = reopened();
  EXPECT_EQ(group_names(*again), group_names(*manager));
  EXPECT_EQ(value_of(*again, "root/z/animation.00001", "file"), "changed");
}

TEST_F(PropertiesXmlTest, TheFirstMissingNumberEndsASeries) {
  EXPECT_EQ(format_5_digits(7), "00007");
  EXPECT_EQ(format_5_digits(12345), "12345");
  // Five digits are a minimum width; longer numbers are not cut.
  EXPECT_EQ(format_5_digits(123456), "123456");
  KitePropertyManager manager;
  add(manager, "root/wave.00001", "n", "first");
  add(manager, "root/wave.00003", "n", "third");
  // Counts up from 1 and stops at the first name the manager does not know, so 00003 stays out of
  // reach while 00002 is missing.
  auto series = [](const properties::PropertyManager& m) {
    std::vector<std::string> values;
    for (int i = 1; properties::Properties* wave = m.find_properties("root/wave." + format_5_digits(i)); ++i) {
      values.push_back(wave->find_property("n")->value());
    }
    return values;
  };
  EXPECT_EQ(series(manager), std::vector<std::string>{"first"});
  // Saved elements carry no numbers: read back, the series closes its gap.
  ASSERT_TRUE(manager.save(path().c_str()));
  // Both groups were saved as "wave." elements, so the load numbers them 00001 and 00002 and the
  // walk reaches both.
  EXPECT_EQ(series(*reopened()), (std::vector<std::string>{"first", "third"}));
}

TEST_F(PropertiesXmlTest, TheFirstOfTwoSameElementsWinsAndEmptyNamesAreNotWritten) {
  write_file(path(), std::string(declaration) + "<root><a x=\"1\"/><a x=\"2\" y=\"3\"/><b/></root>");
  auto manager = reopened();
  // The element b has no attributes and therefore gives no group.
  EXPECT_EQ(group_names(*manager), std::vector<std::string>{"root/a"});
  EXPECT_EQ(value_of(*manager, "root/a", "x"), "1");
  // The second element is ignored as a whole; its y is not merged into the first.
  EXPECT_EQ(value_of(*manager, "root/a", "y"), "<none>");

  // Both paths contain an empty element name. The save leaves these groups out and still succeeds.
  add(*manager, "root//lost", "v", "1");
  add(*manager, "root/", "v", "2");
  ASSERT_TRUE(manager->save(path().c_str()));
  EXPECT_EQ(group_names(*reopened()), std::vector<std::string>{"root/a"});
}

TEST_F(PropertiesXmlTest, AMissingOrBrokenFileGivesAnEmptyManagerWithoutAMessage) {
  BoxRecorder recorder;
  EXPECT_TRUE(reopened()->groups().empty());
  // Unlike the missing file before it, this one exists but cannot be parsed; the result is the
  // same empty manager and no box.
  write_file(path(), "\x01\x02 not xml at all <<<");
  EXPECT_TRUE(reopened()->groups().empty());
  EXPECT_TRUE(recorder.boxes.empty());
}

// Lookups of elements read the XML that the load read, elements without
// attributes included, until the manager writes its file anew.
TEST_F(PropertiesXmlTest, TheXmlAsLoadedIsKeptUntilTheManagerSavesOverIt) {
  write_file(path(), std::string(declaration) + "<root><positions><hut position0=\"1; 2\"/><cart/></positions></root>");
  auto manager = reopened();
  const std::shared_ptr<const xml::Document> loaded = manager->loaded_document();
  ASSERT_NE(loaded, nullptr);
  // A second, independent parse to compare with, so the check does not depend on what the manager
  // did with its own copy.
  const xml::Document afresh(path());
  const xml::NodePtr positions = loaded->find_node("root/positions");
  ASSERT_NE(positions, nullptr);
  ASSERT_EQ(positions->children.size(), 2u);
  // An element without attributes is no property group, yet it has to be found in the kept XML.
  EXPECT_EQ(positions->children[1]->name, "cart");
  EXPECT_EQ(loaded->find_node("root/positions/hut")->attributes, afresh.find_node("root/positions/hut")->attributes);

  manager->find_properties("root/positions/hut")->find_property("position0")->set_value("3; 4");
  manager->flush();
  // After the save the kept XML would no longer match the file, so the manager lets it go. The
  // shared pointer taken above keeps its own hold on the old document.
  EXPECT_EQ(manager->loaded_document(), nullptr);
  EXPECT_EQ(reopened()->loaded_document()->find_node("root/positions/hut")->attributes.at("position0"), L"3; 4");

  KitePropertyManager missing;
  missing.open(folder.file("missing.xml"));
  EXPECT_EQ(missing.loaded_document(), nullptr);
}

TEST_F(PropertiesXmlTest, TheManagerSavesItsXmlWhenDestroyedModified) {
  {
    // The file does not exist yet, but open still tells the manager where to save when it is
    // destroyed at the end of the block.
    auto manager = reopened();
    add(*manager, "root", "a", "1");
  }
  EXPECT_EQ(value_of(*reopened(), "root", "a"), "1");
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // beginning of the file.
  EXPECT_EQ(read_file(path()).rfind(declaration, 0), 0u);
}

TEST_F(PropertiesXmlTest, ASaveKeepsThePreviousFileAsBackupAndReplacesItWhole) {
  write_file(path(), std::string(declaration) + "<root a=\"old\"/>");
  auto manager = reopened();
  manager->find_properties("root")->find_property("a")->set_value("new");
  manager->flush();
  // The backup holds the bytes from before the save, not a new rendering of the old values.
  EXPECT_EQ(read_file(path() + ".bak"), std::string(declaration) + "<root a=\"old\"/>");
  EXPECT_EQ(value_of(*reopened(), "root", "a"), "new");
  EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

TEST_F(PropertiesXmlTest, AFailedSaveLeavesTheOldFileAndTriesAgainLater) {
  const std::string old_content = std::string(declaration) + "<root a=\"old\"/>";
  write_file(path(), old_content);
  auto manager = reopened();
  // The value alone is far longer than the 256 bytes allowed below, so the write is bound to fail
  // partway.
  manager->find_properties("root")->find_property("a")->set_value(std::string(4096, 'n'));
  BoxRecorder recorder;
  {
    // The limit lasts only for this block; the second flush and the reads after it run without it.
    test_support::FileSizeLimit full_disk(256);
    manager->flush();
  }
  EXPECT_EQ(read_file(path()), old_content);
  EXPECT_EQ(recorder.boxes, std::vector<std::string>{"Error: Properties was not saved: " + path()});
  EXPECT_EQ(recorder.types, std::vector<unsigned>{0x40});
  // The flag survives the failure. If it were cleared, the later flush would find nothing to do
  // and the change would be lost.
  EXPECT_TRUE(manager->is_modified());
  // A partly written temporary file must not stay behind; a backup may.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "properties.xml" || name == "properties.xml.bak") << name;
  }

  manager->flush();
  EXPECT_FALSE(manager->is_modified());
  EXPECT_EQ(value_of(*reopened(), "root", "a"), std::string(4096, 'n'));
}

TEST_F(PropertiesXmlTest, ASaveIntoAFolderThatCannotBeMadeIsReported) {
  write_file(folder.file("blocker"), "a file where a folder should be");
  KitePropertyManager manager;
  add(manager, "root", "a", "1");
  BoxRecorder recorder;
  // The path leads through a plain file, so its folder cannot be made. The failure shows both in
  // the result and in one box naming the target.
  const std::string target = folder.file("blocker/properties.xml");
  EXPECT_FALSE(manager.save(target.c_str()));
  EXPECT_EQ(recorder.boxes, std::vector<std::string>{"Error: Properties was not saved: " + target});
}

TEST_F(PropertiesXmlTest, SavingOverAReadOnlyFileMakesItWritable) {
  write_file(path(), std::string(declaration) + "<root a=\"old\"/>");
  // Takes the write permission from owner, group and others alike, and leaves the other
  // permissions as they were.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  KitePropertyManager manager;
  add(manager, "root", "a", "new");
  ASSERT_TRUE(manager.save(path().c_str()));
  EXPECT_EQ(value_of(*reopened(), "root", "a"), "new");
  const auto permissions = std::filesystem::status(path()).permissions();
  EXPECT_NE(permissions & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(PropertiesXmlTest, AReadOnlyRegistryNeverWritesItsFiles) {
  const std::string content = std::string(declaration) + "<root a=\"1\"/>";
  write_file(path(), content);
  {
    PropertyManagerRegistry registry;
    set_property_manager_registry(&registry);
    registry.make_read_only();
    registry.load(common_property_manager_id, path());
    // This file does not exist, and a load in read-only mode must not create it.
    registry.load(lang_property_manager_id, folder.file("lang.xml"));
    KitePropertyHolder holder("root", true);
    holder.value_text("b", "2");
    // Changes a property and flushes, which would write the file in a normal registry. The end of
    // the block adds the destruction of the managers as another occasion to save.
    common_property_manager()->find_properties("root")->find_property("a")->set_value("3");
    common_property_manager()->flush();
    KitePropertyHolder("root/menu", false).value_text("c", "4");
  }
  set_property_manager_registry(nullptr);
  EXPECT_EQ(read_file(path()), content);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    files.push_back(entry.path().filename().string());
  }
  // An exact list, so a new lang.xml, a backup or a temporary file would also fail the test.
  EXPECT_EQ(files, std::vector<std::string>{"properties.xml"});
}

TEST_F(PropertiesXmlTest, TheRegistryKeepsOneManagerPerId) {
  PropertyManagerRegistry registry;
  EXPECT_EQ(common_property_manager(), nullptr);  // not published yet
  set_property_manager_registry(&registry);
  registry.load("buildings", path());
  KitePropertyManager* first = registry.properties_of("buildings");
  // Left unsaved on purpose: only the release of this manager can bring the value into the file.
  add(*first, "root", "a", "1");
  registry.load("buildings", path());  // read before the released manager saves itself
  // The old pointer is merely compared here; its manager has been released and must not be used.
  EXPECT_NE(registry.properties_of("buildings"), first);
  EXPECT_EQ(value_of(*reopened(), "root", "a"), "1");
  EXPECT_EQ(property_manager_by_id("buildings"), registry.properties_of("buildings"));
  EXPECT_EQ(registry.properties_of("levels"), nullptr);
  // A published registry still gives null for the common id, since no file was loaded under it.
  EXPECT_EQ(common_property_manager(), nullptr);
  // Cleared while the registry is still alive, so the global pointer does not outlast the local
  // object.
  set_property_manager_registry(nullptr);
  EXPECT_EQ(property_manager_by_id("buildings"), nullptr);
}

}  // namespace
}  // namespace corva::kite

/*
 * Pins down the binary file behind PropertyManager: the bytes save() writes, what open() makes of
 * complete, damaged or absent files, and when a destroyed manager writes by itself. Expected bytes
 * are built by hand with small helpers, so an error shared by save() and open() still shows. Each
 * test works on a path in its fixture's folder, and inner blocks decide when a manager is
 * destroyed and so when it may save.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "corva/io/Failure.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/PropertyManager.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TempFolder.hpp"

namespace corva::properties {
namespace {

using test_support::read_file;
using test_support::write_file;

// Puts the lowest byte first whatever the machine's own byte order: 1000000, which is 0x000F4240,
// gives 40 42 0F 00.
std::string int32_bytes(std::int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  }
  return bytes;
}

// A string is its byte count followed by its bytes, with no terminator, so an empty string is four
// zero bytes.
std::string string_bytes(const std::string& text) { return int32_bytes(static_cast<std::int32_t>(text.size())) + text; }

// 17 characters without a length in front, then 4 bytes of flags: 21 bytes in all.
const std::string stream_header = "corva::io::Stream" + int32_bytes(2);

void add(PropertyManager& manager, const std::string& group, const std::string& name, const std::string& value) {
  Properties* found = manager.find_properties(group);
  if (found == nullptr) {
    found = manager.create_properties(group);
  }
  found->add_property(std::make_shared<Property>(name, value));
}

std::string value_of(const PropertyManager& manager, const std::string& group, const std::string& name) {
  Properties* found = manager.find_properties(group);
  Property* property = found == nullptr ? nullptr : found->own_property(name);
  return property == nullptr ? "<none>" : property->value();
}

class PropertyFileTest : public ::testing::Test {
 protected:
  std::string path() const { return folder.file("properties.bin"); }
  test_support::TempFolder folder;
};

// Group b is added first, yet a leads in the file, while z stays ahead of a inside b: groups are
// sorted, properties keep the order in which they were added.
TEST_F(PropertyFileTest, GroupsAreWrittenByNameWithTheirPropertiesInOrder) {
  PropertyManager manager;
  add(manager, "b", "z", "1");
  add(manager, "b", "a", "2");
  add(manager, "a", "x", "");
  ASSERT_TRUE(manager.save(path().c_str()));
  EXPECT_EQ(read_file(path()), stream_header + int32_bytes(0) + int32_bytes(2) +                     //
                                    string_bytes("a") + int32_bytes(1) + string_bytes("x") + string_bytes("") +  //
                                    string_bytes("b") + int32_bytes(2) + string_bytes("z") + string_bytes("1") +
                                    string_bytes("a") + string_bytes("2"));
  EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

  PropertyManager loaded;
  loaded.open(path());
  EXPECT_EQ(value_of(loaded, "b", "z"), "1");
  EXPECT_EQ(value_of(loaded, "b", "a"), "2");
  EXPECT_EQ(value_of(loaded, "a", "x"), "");
  EXPECT_FALSE(loaded.is_modified());
}

TEST_F(PropertyFileTest, AFileWithoutGroupsGivesAnEmptyManager) {
  write_file(path(), stream_header + int32_bytes(0) + int32_bytes(0));
  PropertyManager manager;
  manager.open(path());
  EXPECT_TRUE(manager.groups().empty());
}

TEST_F(PropertyFileTest, ADamagedFileLeavesTheManagerEmptyAndStaysOnTheDisk) {
  const std::string complete = stream_header + int32_bytes(0) + int32_bytes(1) + string_bytes("g") + int32_bytes(1) +
                               string_bytes("p") + string_bytes("v");
  // The first file ends two bytes into the length of its last string. The second promises a
  // million groups and holds one name. The third announces a name of 2147483632 bytes with nothing
  // behind it.
  std::vector<std::string> damaged_files{complete.substr(0, complete.size() - 3),
                                         stream_header + int32_bytes(0) + int32_bytes(1000000) + string_bytes("g"),
                                         stream_header + int32_bytes(0) + int32_bytes(1) + int32_bytes(0x7FFFFFF0)};
  // Cut inside the stream header ("corv", the whole signature, the signature
  // and part of its flags): read while the file is opened, still damage.
  for (std::size_t length = 1; length < stream_header.size(); ++length)
    damaged_files.push_back(stream_header.substr(0, length));
  for (const std::string& damaged : damaged_files) {
    SCOPED_TRACE(damaged.size());
    write_file(path(), damaged);
    PropertyManager manager;
    manager.open(path());
    EXPECT_TRUE(manager.groups().empty());
    EXPECT_EQ(read_file(path()), damaged);
  }
}

// Damage is absorbed by open(), but an absent file is an exception, so callers have two outcomes
// to handle.
TEST_F(PropertyFileTest, AMissingFileThrowsTheStreamFailure) {
  PropertyManager manager;
  EXPECT_THROW(manager.open(folder.file("missing.bin")), io::Failure);
}

TEST_F(PropertyFileTest, AFailedSaveKeepsTheOldFile) {
  PropertyManager manager;
  add(manager, "g", "p", "old");
  ASSERT_TRUE(manager.save(path().c_str()));
  const std::string old_content = read_file(path());
  // Failing while writing, and only when the last buffered bytes go out.
  for (std::size_t size : {8192, 300}) {
    // The 300-byte value makes a file of 347 bytes, over the 256 allowed; the old file takes 50.
    manager.find_properties("g")->find_property("p")->set_value(std::string(size, 'n'));
    {
      test_support::FileSizeLimit full_disk(256);
      EXPECT_FALSE(manager.save(path().c_str())) << size;
    }
    EXPECT_EQ(read_file(path()), old_content);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
  }
}

TEST_F(PropertyFileTest, ADestroyedManagerSavesOnlyWhenModifiedAndWritable) {
  const std::string empty = stream_header + int32_bytes(0) + int32_bytes(0);
  write_file(path(), empty);
  {
    PropertyManager manager;
    manager.open(path());
    // Modified but read-only: neither flush() nor the destructor at the end of this block may
    // change the file.
    manager.set_read_only();
    add(manager, "g", "p", "v");
    manager.flush();
  }
  EXPECT_EQ(read_file(path()), empty);
  {
    PropertyManager manager;
    manager.open(path());
  }
  EXPECT_EQ(read_file(path()), empty);
  {
    PropertyManager manager;
    manager.open(path());
    // Nothing saves explicitly here. The destructor at the closing brace writes the file, so the
    // block must end before the reload.
    add(manager, "g", "p", "v");
  }
  PropertyManager reloaded;
  reloaded.open(path());
  EXPECT_EQ(value_of(reloaded, "g", "p"), "v");
}

}  // namespace
}  // namespace corva::properties

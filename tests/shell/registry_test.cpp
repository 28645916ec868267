/*
 * Exercises a registry kept in files at three levels: the reg_ calls on keys and values, the text
 * format behind them, and the settings an application stores through them. ShellTest points
 * XDG_CONFIG_HOME into a temporary folder, so the files a test makes stay in its own place. The
 * key tests write through one handle and read back through Query; the damage tests put a file in
 * place before the key is opened. The settings tests change fields of a TestApp that is never
 * initialised and call WriteToRegistry and ReadFromRegistry directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/registry.hpp"
#include "platform/registry_file.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

using namespace platform;

class RegistryTest : public ShellTest {
 protected:
  // Has to match the default path of Create: the SOFTWARE part is dropped, the other parts become
  // folders below the configuration folder, and the file itself is called "registry".
  std::string FilePath() const { return folder.file("config/Corvalen/Registry/registry"); }

  // The caller closes the key. A failure is recorded with EXPECT, since ASSERT cannot be used in a
  // function that returns a value; the test then goes on with a null key.
  RegistryKey Create(const std::string& path = "SOFTWARE\\Corvalen\\Registry") {
    RegistryKey key = nullptr;
    EXPECT_EQ(reg_create_key(RegistryRoot::current_user, path, key), ERROR_SUCCESS);
    return key;
  }

  // Returns exactly the bytes stored, zeros included, because size comes back as the length of the
  // data. Any failure reads as "<missing>", also a value longer than the 256 bytes of the buffer.
  std::string Query(RegistryKey key, const std::string& name, std::uint32_t& type) {
    char data[256] = {};
    std::uint32_t size = sizeof data;
    if (reg_query_value(key, name, type, data, size) != ERROR_SUCCESS) return "<missing>";
    return std::string(data, size);
  }
};

TEST_F(RegistryTest, EveryValueKeepsItsTypeAndBytesAcrossKeys) {
  // The literal is split because "\xFFe" would be read as one longer hex escape. The length of 8
  // is given since the data starts with a zero byte; the line feed and tab are the characters that
  // the file format itself uses to separate lines and fields.
  const std::string binary("\0\n\t\x7F\xFF" "end", 8);
  const struct {
    std::string name;
    std::uint32_t type;
    // The samples cover text with its closing zero, a number, raw bytes, no data at all, and a
    // type that is none of the named ones and must still come back unchanged.
    std::string data;
  } values[] = {{"Text", REG_SZ, std::string("hello\0", 6)},
                {"Number", REG_DWORD, std::string("\x55\0\0\0", 4)},
                {"Blob", REG_BINARY, binary},
                {"Empty", REG_NONE, ""},
                {"Odd", 0x12345, "x"}};
  RegistryKey key = Create();
  for (const auto& value : values)
    EXPECT_EQ(reg_set_value(key, value.name, value.type, value.data.data(), value.data.size()), ERROR_SUCCESS);
  reg_close_key(key);

  ASSERT_TRUE(std::filesystem::exists(FilePath()));
  // A backslash at the end of the path is accepted and names the same key.
  ASSERT_EQ(reg_open_key(RegistryRoot::current_user, "SOFTWARE\\Corvalen\\Registry\\", key), ERROR_SUCCESS);
  for (const auto& value : values) {
    std::uint32_t type = 0;
    EXPECT_EQ(Query(key, value.name, type), value.data) << value.name;
    EXPECT_EQ(type, value.type) << value.name;
  }
  std::uint32_t type = 0;
  EXPECT_EQ(Query(key, "tEXT", type), std::string("hello\0", 6));  // names ignore letter case
  reg_close_key(key);
}

TEST_F(RegistryTest, SubkeysLiveInTheSameFileApart) {
  RegistryKey key = Create();
  // Both handles are open at once on one file, so a change made through one must not undo or hide
  // what the other wrote.
  RegistryKey sub = Create("SOFTWARE\\Corvalen\\Registry\\Test3D");
  reg_set_value(key, "RuntimeError", REG_SZ, "top", 4);
  reg_set_value(sub, "RuntimeError", REG_SZ, "deep", 5);
  std::uint32_t type = 0;
  EXPECT_EQ(Query(key, "RuntimeError", type), std::string("top\0", 4));
  EXPECT_EQ(Query(sub, "RuntimeError", type), std::string("deep\0", 5));
  EXPECT_EQ(reg_delete_value(sub, "RuntimeError"), ERROR_SUCCESS);
  EXPECT_EQ(Query(sub, "RuntimeError", type), "<missing>");
  EXPECT_EQ(Query(key, "RuntimeError", type), std::string("top\0", 4));
  reg_close_key(sub);
  reg_close_key(key);
}

TEST_F(RegistryTest, ASmallBufferGetsTheSizeAndNoBytes) {
  RegistryKey key = Create();
  reg_set_value(key, "Long", REG_BINARY, "123456789", 9);
  // Filled with a known letter, so that even a partial copy into the buffer would show.
  char data[4] = {'x', 'x', 'x', 'x'};
  std::uint32_t size = sizeof data;
  std::uint32_t type = 0;
  EXPECT_EQ(reg_query_value(key, "Long", type, data, size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(data[0], 'x');
  reg_close_key(key);
}

TEST_F(RegistryTest, ADamagedFileKeepsWhatCanBeReadAndIsCopiedAsideBeforeTheNextSave) {
  // The fields of a line are subkey, name, type, size and the data in hex. The subkey is empty
  // here, as the values belong to the key itself. "Good" announces 4 bytes and has 8 hex digits;
  // "Bad" announces 9 bytes but carries "zz", which is not hex.
  const std::string damaged = "coralvane-registry 1\n\tGood\t4\t4\t01000000\n\tBad\t4\t9\tzz\n";
  test_support::write_file(FilePath(), damaged);
  RegistryKey key = Create();
  std::uint32_t type = 0;
  EXPECT_EQ(Query(key, "Good", type), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(Query(key, "Bad", type), "<missing>");
  reg_set_value(key, "New", REG_DWORD, "\x02\0\0\0", 4);
  // The copy equals the damaged text byte for byte, so the line that could not be read is still
  // there after the save has written the file anew.
  EXPECT_EQ(test_support::read_file(FilePath() + ".bad"), damaged);
  EXPECT_EQ(Query(key, "Good", type), std::string("\x01\0\0\0", 4));
  EXPECT_EQ(Query(key, "New", type), std::string("\x02\0\0\0", 4));
  reg_close_key(key);
}

TEST_F(RegistryTest, AFileOfSomethingElseIsNeitherReadNorLost) {
  // The text lacks the header line, so no value is taken from it, yet the first save still has to
  // keep a copy.
  test_support::write_file(FilePath(), "not a registry at all");
  RegistryKey key = Create();
  std::uint32_t type = 0;
  EXPECT_EQ(Query(key, "Anything", type), "<missing>");
  reg_set_value(key, "New", REG_SZ, "v", 2);
  EXPECT_EQ(test_support::read_file(FilePath() + ".bad"), "not a registry at all");
  reg_close_key(key);
}

TEST_F(RegistryTest, OnlyPlainKeyPathsBelowSoftwareNameAFile) {
  RegistryKey key = nullptr;
  // In turn: a step upwards, a "." part, an empty part, another root than SOFTWARE, and SOFTWARE
  // with nothing below it. The key is shared by all rounds and has to stay null after each
  // refusal.
  for (const char* path : {"SOFTWARE\\..\\Escape", "SOFTWARE\\Corvalen\\.\\Registry", "SOFTWARE\\\\Registry",
                           "SYSTEM\\Corvalen\\Registry", "SOFTWARE"}) {
    EXPECT_NE(reg_create_key(RegistryRoot::current_user, path, key), ERROR_SUCCESS) << path;
    EXPECT_EQ(key, nullptr);
  }
  // With SOFTWARE mapped to the configuration folder, "..\Escape" would have landed beside that
  // folder, which is where this looks.
  EXPECT_FALSE(std::filesystem::exists(folder.file("Escape")));
}

// Works on strings in memory and needs no fixture. The same vector goes through every call: it
// holds one value after the cut-off line and none after the next call, so each read replaces the
// earlier contents. A line without its end still yields its value although the result is false.
TEST(RegistryFile, LinesWithoutTheirEndOrWithWrongSizesAreDamage) {
  std::vector<RegistryValue> values;
  EXPECT_TRUE(read_registry_file("coralvane-registry 1\n", values));
  EXPECT_FALSE(read_registry_file("coralvane-registry 1\nA\tb\t1\t1\t61", values));  // no line end
  EXPECT_EQ(values.size(), 1u);
  // Announces 2 bytes, but "61" is the hex of one.
  EXPECT_FALSE(read_registry_file("coralvane-registry 1\nA\tb\t1\t2\t61\n", values));
  EXPECT_TRUE(values.empty());
  // The size does not fit into 32 bits and has to be refused rather than wrapped round to a
  // smaller number.
  EXPECT_FALSE(read_registry_file("coralvane-registry 1\nA\tb\t1\t99999999999\t\n", values));
  const std::vector<RegistryValue> written = {{"Sub", "Name", REG_BINARY, std::string("\0\xFF", 2)}};
  EXPECT_TRUE(read_registry_file(write_registry_file(written), values));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].data, std::string("\0\xFF", 2));
}

// The engine's settings, read and written by the application.
class SettingsTest : public ShellTest {
 protected:
  // The base class has set the configuration folder by the time this runs, so the key already
  // leads into the temporary folder.
  SettingsTest() { app.registryKey = "Corvalen\\Settings"; }
  TestApp app;
};

// 0.855 times 100 is about 85.5 and is stored as 85: the fraction is dropped, and reading gives 85
// / 100 = 0.85.
TEST_F(SettingsTest, VolumesAreStoredInHundredths) {
  app.musicVolume = 0.855;
  app.WriteToRegistry();
  int stored = 0;
  EXPECT_TRUE(app.RegistryReadInteger("MusicVolume", stored));
  EXPECT_EQ(stored, 85);
  app.ReadFromRegistry();
  EXPECT_DOUBLE_EQ(app.musicVolume, 0.85);
}

// The stored value is a flag that is 1 when muteCount exceeds autoMuteCount: 3 against 1 gives 1,
// not 2, while 2 against 2 gives 0. Reading the flag back makes it a single mute.
TEST_F(SettingsTest, OnlyTheUsersOwnMutingIsStored) {
  const struct {
    int count, automatic, stored;
  } cases[] = {{2, 2, 0}, {1, 0, 1}, {3, 1, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    app.muteCount = c.count;
    app.autoMuteCount = c.automatic;
    app.WriteToRegistry();
    int stored = -1;
    app.RegistryReadInteger("Muted", stored);
    EXPECT_EQ(stored, c.stored) << c.count << " " << c.automatic;
  }
  app.RegistryWriteInteger("Muted", 1);
  app.muteCount = 0;
  app.ReadFromRegistry();
  EXPECT_EQ(app.muteCount, 1);
}

// The text "12" is not converted. The call returns false and leaves the caller's variable as it
// was, so a default set beforehand survives.
TEST_F(SettingsTest, AnIntegerReaderIgnoresValuesOfOtherTypes) {
  app.RegistryWriteString("PreferredX", "12");
  int value = 7;
  EXPECT_FALSE(app.RegistryReadInteger("PreferredX", value));
  EXPECT_EQ(value, 7);
  app.ReadFromRegistry();
  EXPECT_EQ(app.storedWindowX, -1);
}

// ReadFromRegistry takes the old mark before it sets its own; the other way round it would see its
// own mark and never report a run that ended in order. WriteToRegistry clears the mark.
TEST_F(SettingsTest, InProgressTellsWhetherTheLastRunEndedInOrder) {
  app.ReadFromRegistry();
  EXPECT_TRUE(app.lastShutdownClean);  // nothing stored yet
  app.ReadFromRegistry();
  EXPECT_FALSE(app.lastShutdownClean);  // the first read set it, nothing cleared it
  app.WriteToRegistry();
  app.ReadFromRegistry();
  EXPECT_TRUE(app.lastShutdownClean);
}

TEST_F(SettingsTest, TheScreenSaverReadsInProgressButDoesNotSetIt) {
  app.screensaverMode = true;
  app.ReadFromRegistry();
  int value = 0;
  // False means that the value does not exist at all, not that it was stored as 0.
  EXPECT_FALSE(app.RegistryReadInteger("InProgress", value));
}

// Built on ShellTest, because SettingsTest would give the application a key. Loading still counts
// as done, while a write reports failure and does not even create the configuration folder.
TEST_F(ShellTest, WithoutAKeyNothingIsReadOrWritten) {
  TestApp app;
  app.ReadFromRegistry();
  EXPECT_TRUE(app.registryLoaded);
  EXPECT_FALSE(app.RegistryWriteInteger("MusicVolume", 1));
  EXPECT_FALSE(std::filesystem::exists(folder.file("config")));
}

// An accepted name replaces the whole registryKey, not just its last part; a refused one leaves
// the key as it was. The file exists after a mere read because reading also stores the InProgress
// mark.
TEST_F(SettingsTest, ALocalisedKeyMayNameOneFolderOnly) {
  app.SetString("RegistryKey", L"../../Elsewhere");
  app.ReadFromRegistry();
  EXPECT_EQ(app.registryKey, "Corvalen\\Settings");
  app.SetString("RegistryKey", L"Localised");
  app.ReadFromRegistry();
  EXPECT_EQ(app.registryKey, "Localised");
  EXPECT_TRUE(std::filesystem::exists(folder.file("config/Localised/registry")));
}

// A tab separates the fields of a line in the file, so a name that contains one could not be read
// back.
TEST_F(SettingsTest, AWriteTheRegistryRefusesIsReportedAsAFailure) {
  EXPECT_FALSE(app.RegistryWriteString("Tab\tInName", "x"));
  EXPECT_TRUE(app.RegistryWriteString("Plain", "x"));
}

// The part before the backslash becomes a subkey of the application's key, which is why the value
// is found by opening Test3D itself.
TEST_F(SettingsTest, AValueNameMayCarryASubkey) {
  app.RegistryWriteString("Test3D\\RuntimeError", "no device");
  RegistryKey key = nullptr;
  ASSERT_EQ(reg_open_key(RegistryRoot::current_user, "SOFTWARE\\Corvalen\\Settings\\Test3D", key), ERROR_SUCCESS);
  char data[32] = {};
  std::uint32_t size = sizeof data;
  std::uint32_t type = 0;
  EXPECT_EQ(reg_query_value(key, "RuntimeError", type, data, size), ERROR_SUCCESS);
  EXPECT_STREQ(data, "no device");
  reg_close_key(key);
}

}  // namespace
}  // namespace shell_test

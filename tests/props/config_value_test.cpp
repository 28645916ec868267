/*
 * Checks how a start fills the application and user configuration from their files and how the
 * typed values declared for single keys follow. A test writes files into a temporary folder, runs
 * sync_application_config or sync_user_config, and then compares three things: the typed values,
 * the document in memory and the bytes on disk. The two documents and the typed values are shared
 * by the whole process and keep what the last sync gave them, so a test has to sync before it
 * reads them. The table of keys serves both kinds of document and says which one a key belongs to.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/ConfigValue.hpp"
#include "corva/kite/config_keys.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::application_config;
using corva::kite::ConfigDocument;
using corva::kite::ConfigValueReadOnly;
using corva::kite::sync_application_config;
using corva::kite::sync_user_config;
using corva::kite::user_config;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;
namespace keys = corva::kite::config_keys;

// Declarations of other units: a unit may declare "app/@dt" with a default of
// its own, and some keys are declared by two units.
ConfigValueReadOnly<float> other_dt("app/@dt", 0.02f);
// Two declarations of one key with the same default let the first test check that the document
// gets the key once and that the later object still reads 7.
ConfigValueReadOnly<int> declared_first("test/@twice", 7);
ConfigValueReadOnly<int> declared_second("test/@twice", 7);

// Tells which of the two documents must hold a key; the tests also check that the other document
// does not have it.
enum class Document { application, user };

// A float default is listed with nine significant digits, enough to read the same float back:
// 0.032f stands as 0.0320000015 and 0.006f as 0.00600000005. A new key needs a row here with the
// text exactly as it is saved, since the tests compare strings and not numbers.
struct Row {
  const char* key;
  Document document;
  const char* text;  // the default as the file gets it
} const key_table[] = {
    {"app/@dt", Document::application, "0.0320000015"},
    {"app/@dt_fixed", Document::application, "true"},
    {"app/@mouse_hover_time", Document::application, "-1"},
    {"app/@save_window_pos", Document::application, "false"},
    {"app/@survey_mode", Document::application, "false"},
    {"app/@unfixed_frames", Document::application, "false"},
    {"app/@use_visual_property_holders", Document::application, "false"},
    {"debug/@allow_seller_free_movement", Document::application, "false"},
    {"debug/@break_on_alloc_n", Document::application, "0"},
    {"debug/@can_edit_text", Document::application, "false"},
    {"debug/@create_path_in_language_xml", Document::application, "false"},
    {"debug/@draw_obj_selector_bounds", Document::application, "false"},
    {"debug/@draw_tutorial_restricted_input_box", Document::application, "false"},
    {"debug/@pause_on_lost_focus", Document::application, "true"},
    {"debug/@shark_debug_enabled", Document::application, "false"},
    {"debug/@shark_scare_state_renderer_enabled", Document::application, "false"},
    {"debug/@story_preview_mode", Document::application, "false"},
    {"debug/@threads_enabled", Document::application, "true"},
    {"debug/@tunning_mode_enabled", Document::application, "false"},
    {"default_profile_settings/@money", Document::application, "0"},
    {"LightingSpot/@software_lighting_color_threshold", Document::application, "30"},
    {"music/@music_fadein_speed", Document::application, "0.00600000005"},
    {"music/@music_fadeout_speed", Document::application, "0.00600000005"},
    {"music/@volume", Document::user, "30"},
    {"path/@data_folder", Document::application, "Data"},
    {"path/@xml_folder", Document::application, "xml"},
    {"screen/@acceleration_3d", Document::user, "true"},
    {"screen/@custom_cursors", Document::user, "false"},
    {"screen/@fader_accel", Document::application, "2"},
    {"screen/@fader_speed", Document::application, "5"},
    {"screen/@full_screen", Document::user, "true"},
    {"screen/@loading_tick", Document::application, "0"},
    {"screen/@lx", Document::application, "800"},
    {"screen/@ly", Document::application, "600"},
    {"screen/@show_logo", Document::application, "true"},
    {"sound/@volume", Document::user, "100"},
};

// Counts how often a key is stored, which get() cannot show because it returns a single value. The
// key must contain "/@": "app/@dt" is split at 3 into the section "app" and, from position 5, the
// name "dt". A section that does not exist counts as 0.
int count_of(const ConfigDocument& document, const std::string& key) {
  const std::size_t at = key.find("/@");
  const auto section = document.sections.find(key.substr(0, at));
  if (section == document.sections.end()) return 0;
  int count = 0;
  // The comparison adds 1 for a matching name and 0 otherwise.
  for (const auto& attribute : section->second) count += attribute.first == key.substr(at + 2);
  return count;
}

// The inode tells a file left alone from one replaced by a new file with the same bytes, which
// comparing contents cannot do. The path must name an existing file.
ino_t inode_of(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_ino;
}

// Parses the file anew, apart from the documents in memory, so that a check on it proves what was
// saved. A failed load is recorded as a test failure but does not stop the caller.
ConfigDocument file_document(const std::string& path) {
  ConfigDocument document;
  EXPECT_TRUE(document.load(path)) << path;
  return document;
}

// The application file belongs to the installation: a start never writes
// it, whether it is missing, lacks keys or is broken; every key it lacks
// holds its default in memory.
TEST(ConfigValues, ApplicationFileIsNeverWrittenAndLacksNoKeyInMemory) {
  TempFolder folder;
  const std::string missing = folder.file("config/config.cfg.xml");
  sync_application_config(missing);
  // Checking the folder, not just the file, also catches a sync that only creates the directory.
  EXPECT_FALSE(std::filesystem::exists(folder.file("config")));
  for (const Row& row : key_table) {
    if (row.document == Document::application) {
      // The fallback "missing" is no row's default, so an absent key cannot pass for a present
      // one.
      EXPECT_EQ(application_config().get<std::string>(row.key, "missing"), row.text) << row.key;
      EXPECT_EQ(count_of(application_config(), row.key), 1) << row.key;
    } else {
      // The user's keys must not leak into the application document, or they would look like
      // installation settings.
      EXPECT_FALSE(application_config().has(row.key)) << row.key;
    }
  }
  EXPECT_EQ(count_of(application_config(), "test/@twice"), 1);
  // The first declaration of a key wrote its default.
  EXPECT_EQ(keys::app_dt.value(), 0.032f);
  // This object was declared with 0.02 and still reads 0.032, because one key has one text in the
  // document and both declarations read that text.
  EXPECT_EQ(other_dt.value(), 0.032f);
  EXPECT_TRUE(keys::app_dt_fixed.value());
  EXPECT_EQ(keys::app_mouse_hover_time.value(), -1);
  EXPECT_EQ(keys::screen_lx.value(), 800);
  EXPECT_EQ(keys::music_music_fadein_speed.value(), 0.006f);
  EXPECT_EQ(keys::path_xml_folder.value(), "xml");
  EXPECT_EQ(declared_second.value(), 7);

  const std::string lacking = folder.file("lacking.cfg.xml");
  const std::string broken = folder.file("broken.cfg.xml");
  // The first file is complete but has a single key; the second breaks off inside the value of lx,
  // after a complete app element.
  write_file(lacking, "<root><app dt=\"0.05\"/></root>");
  write_file(broken, "<root><app dt=\"0.05\"/><screen lx=\"10");
  for (const std::string& path : {lacking, broken}) {
    const std::string bytes = read_file(path);
    // Taken before the sync, so that a rewrite with identical bytes would still show as a new
    // inode.
    const ino_t inode = inode_of(path);
    sync_application_config(path);
    EXPECT_EQ(read_file(path), bytes) << path;
    EXPECT_EQ(inode_of(path), inode) << path;
    // Only a file about to be rewritten needs a copy, so a broken application file gets none.
    EXPECT_FALSE(std::filesystem::exists(path + ".bad")) << path;
    EXPECT_EQ(keys::app_dt.value(), 0.05f) << path;
    // The unfinished lx="10 must not count as 10; the key is treated as lacking and gives 800.
    EXPECT_EQ(keys::screen_lx.value(), 800) << path;
  }
}

TEST(ConfigValues, ApplicationFileValuesAreCachedAndMissingOnesAdded) {
  TempFolder folder;
  const std::string path = folder.file("config.cfg.xml");
  write_file(path,
              "<root>\n  <app dt=\"0.05\" save_window_pos=\"1\"/>\n  <debug threads_enabled=\"yes\"/>\n"
              "  <path data_folder=\"elsewhere\"/>\n</root>\n");
  sync_application_config(path);
  EXPECT_EQ(keys::app_dt.value(), 0.05f);
  // Both declarations of the key take the file's value, whatever default they were given.
  EXPECT_EQ(other_dt.value(), 0.05f);
  EXPECT_TRUE(keys::app_save_window_pos.value());
  // The default of this key is true, so false shows that "yes" was read as a boolean that is not
  // true. Unlike a malformed number, an unknown boolean text does not bring the default back.
  EXPECT_FALSE(keys::debug_threads_enabled.value());
  EXPECT_EQ(keys::path_data_folder.value(), "elsewhere");

  EXPECT_EQ(application_config().get<std::string>("app/@save_window_pos", ""), "1");  // kept as the file had it
  EXPECT_EQ(application_config().get<std::string>("app/@dt_fixed", ""), "true");      // added
  // The default is added only where a key is lacking; adding it beside the file's value would make
  // this 2.
  EXPECT_EQ(count_of(application_config(), "app/@dt"), 1);
}

TEST(ConfigValues, MalformedApplicationNumberGivesTheDefault) {
  TempFolder folder;
  const std::string path = folder.file("config.cfg.xml");
  write_file(path, "<root><screen lx=\"ten\" ly=\"700\"/></root>");
  // An exception from parsing "ten" would end the start. The assertion stops the test here, since
  // the values would still be those of an earlier sync.
  ASSERT_NO_THROW(sync_application_config(path));
  EXPECT_EQ(keys::screen_lx.value(), 800);
  // One bad attribute does not cost its neighbours their values: ly keeps 700 while lx goes back
  // to 800.
  EXPECT_EQ(keys::screen_ly.value(), 700);
}

TEST(ConfigValues, UserFileGetsItsDefaultsAndIsSavedEveryStart) {
  TempFolder folder;
  const std::string user_path = folder.file("user/config/config_user.cfg.xml");
  const std::string fallback_path = folder.file("config/config_user.cfg.xml");
  // Flushes first, because text still held in the stream's buffer would be absent from the file
  // that is read back.
  const auto log_text = [] {
    corva::default_log_stream()->flush();
    return read_file(corva::default_log_stream()->buffer()->file_name());
  };
  // The log may already hold messages from earlier tests in this process, so the search below
  // starts at this offset and sees only what this sync adds.
  const std::size_t logged_before = log_text().size();
  // Neither path exists, nor do their folders: the sync must create user/config itself and start
  // from the defaults.
  ASSERT_TRUE(sync_user_config(user_path, fallback_path));
  // A first start has no file to keep aside, and says none was.
  EXPECT_FALSE(std::filesystem::exists(user_path + ".bad"));
  EXPECT_EQ(log_text().find("could not be read whole", logged_before), std::string::npos);
  const ConfigDocument written = file_document(user_path);
  for (const Row& row : key_table) {
    if (row.document == Document::user) {
      EXPECT_EQ(written.get<std::string>(row.key, "missing"), row.text) << row.key;
    } else {
      // Application settings stay out of the user's file; saved there, they would be mistaken for
      // the user's choices.
      EXPECT_FALSE(written.has(row.key)) << row.key;
    }
  }
  EXPECT_EQ(keys::sound_volume.value(), 100);
  EXPECT_EQ(keys::music_volume.value(), 30);
  EXPECT_TRUE(keys::screen_full_screen.value());
  EXPECT_FALSE(keys::screen_custom_cursors.value());
  EXPECT_EQ(keys::screen_acceleration_3d.key(), "screen/@acceleration_3d");

  // Saved again although nothing was missing.
  const ino_t inode = inode_of(user_path);
  EXPECT_TRUE(sync_user_config(user_path, fallback_path));
  // A different inode proves that a new file took the old one's place. The bytes alone could not
  // show this, since nothing in them changed.
  EXPECT_NE(inode_of(user_path), inode);

  // Read-only user values are snapshots of the start.
  user_config().set<int>("sound/@volume", 5);
  EXPECT_EQ(keys::sound_volume.value(), 100);
}

TEST(ConfigValues, UserFileFallsBackBesideTheProgramAndMovesToTheUserFolder) {
  TempFolder folder;
  const std::string user_path = folder.file("user/config_user.cfg.xml");
  const std::string fallback_path = folder.file("config/config_user.cfg.xml");
  std::filesystem::create_directories(folder.file("config"));
  // Both values differ from the defaults (30 and true), so the checks below cannot pass unless the
  // fallback file was read.
  const std::string fallback = "<root><music volume=\"55\"/><screen full_screen=\"0\"/></root>";
  write_file(fallback_path, fallback);
  ASSERT_TRUE(sync_user_config(user_path, fallback_path));
  EXPECT_EQ(keys::music_volume.value(), 55);
  EXPECT_FALSE(keys::screen_full_screen.value());
  // The values read from the fallback are saved under the user path, so the next start finds them
  // there.
  EXPECT_EQ(file_document(user_path).get<int>("music/@volume", 0), 55);
  // The fallback is only a source: it keeps its bytes and is neither moved nor rewritten.
  EXPECT_EQ(read_file(fallback_path), fallback);
}

TEST(ConfigValues, MalformedUserNumberFallsBackToTheDefaultAndIsRepaired) {
  TempFolder folder;
  const std::string user_path = folder.file("config_user.cfg.xml");
  // A number must fill the whole text. " 40" with its leading blank is as malformed as "loud", so
  // music gets its default 30 and not 40.
  write_file(user_path, "<root><sound volume=\"loud\"/><music volume=\" 40\"/></root>");
  ASSERT_NO_THROW(sync_user_config(user_path, folder.file("none.xml")));
  EXPECT_EQ(keys::sound_volume.value(), 100);
  EXPECT_EQ(keys::music_volume.value(), 30);
  const ConfigDocument written = file_document(user_path);
  // The saved text is the default in use, so the next start no longer meets the malformed one.
  EXPECT_EQ(written.get<std::string>("sound/@volume", ""), "100");
  EXPECT_EQ(written.get<std::string>("music/@volume", ""), "30");
}

// A file that cannot be read completely is moved aside before the rewrite
// that would otherwise drop what could not be read.
TEST(ConfigValues, BrokenFileIsKeptAsideBeforeItIsRewritten) {
  TempFolder folder;
  const std::string user_path = folder.file("config_user.cfg.xml");
  // The music element is never closed, so the parser fails at </root>. The sound element before it
  // is complete and its 20 is kept.
  const std::string broken = "<root><sound volume=\"20\"/><music volume=\"4\"></root>";
  write_file(user_path, broken);
  ASSERT_TRUE(sync_user_config(user_path, folder.file("none.xml")));
  // The copy must match byte for byte, since the rewritten user file holds only what could be
  // read.
  EXPECT_EQ(read_file(user_path + ".bad"), broken);
  EXPECT_EQ(keys::sound_volume.value(), 20);
  EXPECT_EQ(file_document(user_path).get<int>("sound/@volume", 0), 20);

  // A complete file is rewritten without a copy.
  std::filesystem::remove(user_path + ".bad");
  ASSERT_TRUE(sync_user_config(user_path, folder.file("none.xml")));
  EXPECT_FALSE(std::filesystem::exists(user_path + ".bad"));
}

// Volumes are percentages whatever the file says, and the file is saved
// with what is used.
TEST(ConfigValues, UserVolumesAreClampedAndWrittenBackClamped) {
  TempFolder folder;
  const std::string user_path = folder.file("config_user.cfg.xml");
  // The rows pair a low and a high excess in both directions, then test the limits: -500 becomes
  // 0, 99999 and 101 become 100, -1 becomes 0, while 0, 100, 37 and 64 stay as they are.
  const struct {
    const char* sound;
    const char* music;
    int sound_used;
    int music_used;
  } cases[] = {{"-500", "99999", 0, 100}, {"101", "-1", 100, 0}, {"0", "100", 0, 100}, {"37", "64", 37, 64}};
  for (const auto& c : cases) {
    write_file(user_path,
               std::string("<root><sound volume=\"") + c.sound + "\"/><music volume=\"" + c.music + "\"/></root>");
    ASSERT_TRUE(sync_user_config(user_path, folder.file("none.xml")));
    EXPECT_EQ(keys::sound_volume.value(), c.sound_used) << c.sound;
    EXPECT_EQ(keys::music_volume.value(), c.music_used) << c.music;
    const ConfigDocument written = file_document(user_path);
    // The fallback -1 lies outside the range, so a key absent from the file cannot match an
    // expected volume.
    EXPECT_EQ(written.get<int>("sound/@volume", -1), c.sound_used) << c.sound;
    EXPECT_EQ(written.get<int>("music/@volume", -1), c.music_used) << c.music;
  }
}

namespace {

// Whether an element of the text names an attribute twice, which no XML
// reader accepts.
bool names_an_attribute_twice(const std::string& text) {
  // Treats the text from a '<' up to the next '>' as one element, so names are compared within an
  // element and not across the file.
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const std::string element = text.substr(open, text.find('>', open) - open);
    std::vector<std::string> names;
    // Finds a name by the =" that follows it, then jumps behind the closing quote of the value, so
    // that the content of a value is not searched. In <a b="1" c="2"/> it stops at the two equals
    // signs and collects b and c.
    for (std::size_t equals = element.find("=\""); equals != std::string::npos;
         equals = element.find("=\"", element.find('"', equals + 2) + 1)) {
      // Attributes may stand on lines of their own, so tabs and line ends delimit a name as well
      // as blanks.
      const std::size_t start = element.find_last_of(" \t\r\n", equals) + 1;
      names.push_back(element.substr(start, equals - start));
    }
    // Sorting puts equal names side by side, which lets adjacent_find detect a repetition by
    // comparing neighbours.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return true;
  }
  return false;
}

}  // namespace

// A section written twice (a hand edit, another tool) is one section: the
// first value of a name holds, as a reader of the format takes the first of
// two elements; a name repeated inside one element is the parser's, which
// keeps the last. The user file is saved with each name once, and the next
// start uses the same values; the application file is never written.
TEST(ConfigValues, ASectionWrittenTwiceIsOneSectionWhoseValuesHoldThroughASaveAndTheNextStart) {
  // The expected texts in "used" must hold after both starts, so they describe the merged section
  // and not merely the first reading of it.
  const struct {
    const char* what;
    Document document;
    const char* sections;
    std::vector<std::pair<std::string, std::string>> used;  // key, text
  } cases[] = {
      {"the sound's section twice", Document::user, "<sound volume=\"30\"/><sound volume=\"100\"/>",
       {{"sound/@volume", "30"}}},
      {"two sections twice, interleaved", Document::user,
       "<sound volume=\"30\"/><music volume=\"50\"/><sound volume=\"100\"/><music volume=\"70\"/>",
       {{"sound/@volume", "30"}, {"music/@volume", "50"}}},
      {"the second element adds a name", Document::user,
       "<screen full_screen=\"0\"/><screen acceleration_3d=\"0\" full_screen=\"1\"/>",
       {{"screen/@full_screen", "0"}, {"screen/@acceleration_3d", "0"}}},
      {"a name twice in one element", Document::user, "<sound volume=\"30\" volume=\"100\"/>",
       {{"sound/@volume", "100"}}},
      {"the screen's section twice", Document::application, "<screen lx=\"640\"/><screen lx=\"1024\" ly=\"480\"/>",
       {{"screen/@lx", "640"}, {"screen/@ly", "480"}}},
      {"a name twice in one element and the element twice", Document::application,
       "<app dt=\"0.05\" dt=\"0.01\"/><app dt=\"0.04\" dt_fixed=\"false\"/>",
       {{"app/@dt", "0.01"}, {"app/@dt_fixed", "false"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("config.cfg.xml");
    const std::string file = std::string("<root>") + c.sections + "</root>";
    write_file(path, file);
    // Bound by reference, so the checks after a sync see what that sync put into the document.
    const ConfigDocument& document = c.document == Document::user ? user_config() : application_config();
    // For the user file the second round reads what the first one saved. Had 30 and 100 both been
    // written into one sound element, the parser would keep the last, and the second start would
    // use 100 in place of 30.
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start == 0 ? "the first start" : "the next start");
      if (c.document == Document::user) {
        ASSERT_TRUE(sync_user_config(path, folder.file("none.xml")));
        EXPECT_FALSE(names_an_attribute_twice(read_file(path))) << read_file(path);
      } else {
        sync_application_config(path);
        EXPECT_EQ(read_file(path), file);
      }
      for (const auto& [key, text] : c.used) {
        EXPECT_EQ(document.get<std::string>(key, ""), text) << key;
        EXPECT_EQ(count_of(document, key), 1) << key;
      }
      // The cached number has to agree with the document's text. In cases that do not name the
      // sound volume this compares its default.
      if (c.document == Document::user) {
        EXPECT_EQ(std::to_string(keys::sound_volume.value()), document.get<std::string>("sound/@volume", ""));
      }
    }
    // Repeated sections and names do not make a file broken, so none is put aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
  }
  // Tests the helper itself: the same name in two elements is allowed, while a repetition inside
  // one element is found even across a line break.
  EXPECT_FALSE(names_an_attribute_twice("<a b=\"1\"\r\n    c=\"2\"/><a b=\"1\"/>"));
  EXPECT_TRUE(names_an_attribute_twice("<a b=\"1\"\r\n    b=\"2\"/>"));
}

TEST(ConfigValues, UnsavableUserFileIsReported) {
  TempFolder folder;
  // A plain file takes the place of the folder, so the path below it can be neither created nor
  // written.
  write_file(folder.file("blocker"), "");
  EXPECT_FALSE(sync_user_config(folder.file("blocker/config_user.cfg.xml"), folder.file("none.xml")));
  // A failed save is reported by the return value alone; the start still has usable values.
  EXPECT_EQ(keys::sound_volume.value(), 100);
}

}  // namespace

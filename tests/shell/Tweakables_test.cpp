/*
 * Checks constants that can be changed in the source while the program runs: tagged calls give
 * their compiled value until ReparseTweakables() finds new values in the source file. The main
 * test writes a small source, reparses it and compares the values and the message boxes, first for
 * success and then for broken sources. The constants in use are remembered for the whole process,
 * so a test that needs none of them runs in a fresh one. The remaining tests feed the argument and
 * tag parsers directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/message_box.hpp"
#include "support/TempFolder.hpp"
#include "engine/TweakableTable.hpp"
#include "engine/engine_test_support.hpp"

namespace {

// Constants whose tags name a fixture source that the test writes into the
// current folder, at the lines given here.
const char* const fixtureName = "tweak_fixture.cpp";
int FixtureSpeed() { return KITE_TWEAKABLE("tweak_fixture.cpp", 1, 2, 7); }
double FixtureScale() { return KITE_TWEAKABLE("tweak_fixture.cpp", 2, 3, 1.5); }
const char* FixtureLabel() { return KITE_TWEAKABLE("tweak_fixture.cpp", 3, 3, "old"); }
int FixtureHidden() { return KITE_TWEAKABLE("tweak_fixture.cpp", 4, 5, 1); }

const std::string fixtureSource =
    "// the constants of the test\n"
    "int speed = M(12);\n"
    "double scale = M(2.5f); const char* label = M(\"new\\tline\");\n"
    "/* a comment over two lines\n"
    "   M(99) */ const char* text = \"M(98)\"; // M(97)\n"
    "int unknown = M(0x10);\n";

struct Box {
  std::string caption;
  std::string text;
};

// Answers the boxes of a test and keeps them.
class BoxCatcher {
 public:
  BoxCatcher() {
    // The hook captures this object, so it must be gone before the object is. The destructor puts
    // back the hook that was set before.
    previous = platform::set_message_box_hook([this](void*, const char* text, const char* caption, unsigned) {
      boxes.push_back({caption, text});
      return platform::IDOK;
    });
  }
  ~BoxCatcher() { platform::set_message_box_hook(previous); }
  std::vector<Box> boxes;

 private:
  platform::MessageBoxHook previous;
};

// Writes the fixture with a time after the program's, so that it counts as changed.
void WriteFixture(const std::string& source, int secondsAhead) {
  test_support::write_file(fixtureName, source);
  std::filesystem::last_write_time(fixtureName,
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(secondsAhead));
}

TEST(Tweakables, ReparseReadsTheValuesOfTheConstantsInUse) {
  engine_test::CurrentFolder current;
  // Besides showing the compiled values, these first calls put the constants in use; a reparse
  // looks only at files of such constants.
  EXPECT_EQ(FixtureSpeed(), 7);  // compiled values until a reparse
  EXPECT_EQ(FixtureScale(), 1.5);
  EXPECT_STREQ(FixtureLabel(), "old");
  EXPECT_EQ(FixtureHidden(), 1);

  WriteFixture(fixtureSource, 100);
  BoxCatcher catcher;
  EXPECT_TRUE(Kite::ReparseTweakables());
  EXPECT_TRUE(catcher.boxes.empty());
  EXPECT_EQ(FixtureSpeed(), 12);
  EXPECT_EQ(FixtureScale(), 2.5);
  EXPECT_STREQ(FixtureLabel(), "new\tline");
  EXPECT_EQ(FixtureHidden(), 1);  // its call lies in a comment

  // Unchanged files are parsed again, and the box says no change was seen.
  EXPECT_FALSE(Kite::ReparseTweakables());
  ASSERT_EQ(catcher.boxes.size(), 1u);
  EXPECT_EQ(catcher.boxes[0].caption, "MODVAL WARNING!");
  EXPECT_EQ(catcher.boxes[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  tweak_fixture.cpp");

  // Each after a first line of comment.
  const struct {
    const char* source;
    const char* text;
  } failures[] = {
      {"int speed = M(12 );\n", "ERROR in tweak_fixture.cpp on line 2.  Parsing Error."},
      {"\n\n/* M(3)\n", "ERROR in tweak_fixture.cpp on line 4: Error parsing c comment"},
      {"\n// carried on \\\n", "ERROR in tweak_fixture.cpp on line 3: Error parsing c++ comment"},
      {"\"a string that goes on \\\n", "ERROR in tweak_fixture.cpp on line 2: Error parsing quotes"},
      {"\"a string that ends with the line\n\n", "ERROR in tweak_fixture.cpp on line 2: Error parsing quotes"},
  };
  int ahead = 200;
  for (const auto& failure : failures) {
    catcher.boxes.clear();
    // The fixture was last written 100 seconds ahead, so the times 300, 400 and so on make each
    // version newer than the one before.
    WriteFixture("// the constants of the test\n" + std::string(failure.source), ahead += 100);
    EXPECT_FALSE(Kite::ReparseTweakables()) << failure.text;
    ASSERT_EQ(catcher.boxes.size(), 1u) << failure.text;
    EXPECT_EQ(catcher.boxes[0].caption, "MODVAL ERROR");
    EXPECT_EQ(catcher.boxes[0].text, failure.text);
  }
  EXPECT_EQ(FixtureSpeed(), 12);  // a failed reparse keeps the values it had

  catcher.boxes.clear();
  std::filesystem::remove(fixtureName);
  EXPECT_FALSE(Kite::ReparseTweakables());
  ASSERT_EQ(catcher.boxes.size(), 1u);
  EXPECT_EQ(catcher.boxes[0].caption, "MODVAL ERROR!");
  EXPECT_EQ(catcher.boxes[0].text, "ERROR: Unable to open tweak_fixture.cpp for reparsing.");
}

TEST(TweakablesDeathTest, WithNothingInUseTheWarningListsNoFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing registered yet
  // The child process reports through its exit code, since a failed expectation inside it would
  // not reach the parent.
  EXPECT_EXIT(
      {
        BoxCatcher catcher;
        const bool changed = Kite::ReparseTweakables();
        const bool expected = catcher.boxes.size() == 1 && catcher.boxes[0].caption == "MODVAL WARNING!" &&
                              catcher.boxes[0].text == "WARNING: No file changes detected.  Files parsed: \r\n  none";
        std::exit(!changed && expected ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(TweakablesDeathTest, TheTagCallOfTheSourceGivesItsCompiledValue) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(M(5) + M1(2) == 7 ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Tweakables, ArgumentForms) {
  // Starts at a value that no case expects, so that the 0 left by a failed parse is seen to be
  // written.
  int whole = -1;
  double real = -1;
  std::string text = "x";
  // The parsers get the text from behind the opening parenthesis and need the closing one right
  // after the value; what follows it is ignored.
  EXPECT_TRUE(Kite::ParseTweakableDouble("2.5f);", &real));
  EXPECT_EQ(real, 2.5);
  EXPECT_TRUE(Kite::ParseTweakableDouble("-3.)", &real));
  EXPECT_EQ(real, -3.0);
  EXPECT_FALSE(Kite::ParseTweakableInt("2.5f);", &whole));
  EXPECT_EQ(whole, 0);
  EXPECT_TRUE(Kite::ParseTweakableInt("0x10)", &whole));
  EXPECT_EQ(whole, 16);
  EXPECT_TRUE(Kite::ParseTweakableInt("-3)", &whole));
  EXPECT_EQ(whole, -3);
  // Rejected are a space before the parenthesis, a hexadecimal prefix without digits and a sign
  // before a hexadecimal number; below, a lone suffix and an exponent.
  EXPECT_FALSE(Kite::ParseTweakableInt("12 )", &whole));
  EXPECT_FALSE(Kite::ParseTweakableInt("0x)", &whole));
  EXPECT_FALSE(Kite::ParseTweakableInt("-0x10)", &whole));
  EXPECT_FALSE(Kite::ParseTweakableDouble("f)", &real));
  EXPECT_FALSE(Kite::ParseTweakableDouble("1e5)", &real));

  EXPECT_TRUE(Kite::ParseTweakableString("\"a\\tb \\\"q\\\" \\\\ \\n\") + 1", &text));
  EXPECT_EQ(text, "a\tb \"q\" \\ \n");
  EXPECT_FALSE(Kite::ParseTweakableString("\"bad \\x escape\")", &text));
  EXPECT_FALSE(Kite::ParseTweakableString("\"never closed)", &text));
  // A failed parse empties the text and does not leave the earlier result in it.
  EXPECT_EQ(text, "");

  // A name is an error until it has been defined, and from then on it stands for its number.
  EXPECT_FALSE(Kite::ParseTweakableInt("SPEED_MAX)", &whole));
  Kite::DefineTweakableName("SPEED_MAX", 40);
  EXPECT_TRUE(Kite::ParseTweakableInt("SPEED_MAX)", &whole));
  EXPECT_EQ(whole, 40);
}

TEST(Tweakables, TagTextSplitsAtItsLastTwoCommas) {
  std::string file;
  int key = 0;
  int line = 0;
  EXPECT_TRUE(Kite::SplitTagText("src/a,b.cpp,3,17", &file, &key, &line));
  // The file part keeps the comma that ends it. Of "src/a,b.cpp,3,17" the last comma splits off 17
  // and the one before it 3, so a comma within the path does no harm.
  EXPECT_EQ(file, "src/a,b.cpp,");
  EXPECT_EQ(key, 3);
  EXPECT_EQ(line, 17);
  for (const char* bad : {"", "src/a.cpp", "3,17", "a.cpp,3,", "a.cpp,,17"}) {
    EXPECT_FALSE(Kite::SplitTagText(bad, &file, &key, &line)) << bad;
  }
}

}  // namespace

/*
 * Checks the log settings language from its tokens up to the records it lets through. A table of
 * small settings texts is parsed against real channels, and each expected severity and verbosity
 * is then put to the channel. Further tests cover the tokenizer alone, the settings file, the
 * application-wide switch and labels without a channel. The level records are shared by the whole
 * process, so tests that change them hold a guard that restores them, and channel names are not
 * reused between table cases.
 */
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/LogLevels.hpp"
#include "corva/LogSettingsTokenizer.hpp"
#include "corva/log_levels_guard.hpp"
#include "corva/log_settings.hpp"
#include "corva/log_test_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using corva::log_error;
using corva::log_info;
using corva::log_warning;
using Token = corva::LogSettingsToken;

// A channel name and whether a record of a severity and verbosity passes.
struct Expectation {
  const char* channel;  // "" stands for the nameless channels
  int severity;
  int verbosity;
  bool passes;
};

// A settings text and the answers it must lead to. One channel name may occur in several
// expectations, for example to test both sides of a limit.
struct SettingsCase {
  const char* title;
  const char* text;
  std::vector<Expectation> expectations;
};

// Channel names are unique per case: the level table lives for the process.
const SettingsCase settings_cases[] = {
    {"no settings: everything passes", "", {{"c1.A", log_error, INT_MAX, true}, {"c1.A", log_info, INT_MAX, true}}},
    {"star off, then one channel on",
     "[*]\n-*\n[c2.A]\n+*\n",
     {{"c2.A", log_info, 1000, true}, {"c2.B", log_error, 0, false}, {"", log_info, 0, false}}},
    {"a later star value is copied over earlier sections", "[c3.A]\n+*\n[*]\n-*\n", {{"c3.A", log_error, 0, false}}},
    {"a bare number after a keyword is no value", "[c4.A]\nerror 5\n", {{"c4.A", log_error, 1000, true}}},
    {"raising a fresh record changes nothing", "[c5.A]\nerror =5\n", {{"c5.A", log_error, 6, true}}},
    {"minus keeps the verbosities below",
     "[c6.A]\nerror -5\n",
     {{"c6.A", log_error, 4, true}, {"c6.A", log_error, 5, false}, {"c6.A", log_warning, 5, true}}},
    {"equals and a letter set exactly zero",
     "[c7.A]\n=x\n",
     {{"c7.A", log_info, 0, true}, {"c7.A", log_info, 1, false}, {"c7.A", log_error, 1, false}}},
    {"minus and a letter set minus one", "[c8.A]\n-x\n", {{"c8.A", log_error, 0, false}, {"c8.A", log_error, -1, true}}},
    {"comment lines are ignored", "[c9.A]\n#-*\n;-*\n//-*\n", {{"c9.A", log_info, 0, true}}},
    {"a slash is ignored with the character after it", "[c10.A]\n/x-*\n", {{"c10.A", log_info, 0, false}}},
    {"an escaped bracket belongs to the name",
     "[c11.a\\]b]\n-*\n",
     {{"c11.a]b", log_info, 0, false}, {"c11.a", log_info, 0, true}}},
    {"a quoted name", "[ \"c12 quoted\" ]\n-*\n", {{"c12 quoted", log_info, 0, false}}},
    {"a bracket inside quotes ends the name",
     "['c13.a]b']\n-*\n",
     {{"c13.a", log_info, 0, false}, {"c13.a]b", log_info, 0, true}}},
    {"section names are case-sensitive",
     "[c14.main.gamedesktop]\n-*\n",
     {{"c14.Main.GameDesktop", log_info, 0, true}}},
    {"the global filter drops warnings of every channel",
     "[c15.A]\n+*\n[!]\nwarning -*\n",
     {{"c15.A", log_warning, 0, false}, {"c15.A", log_error, 0, true}, {"", log_warning, 0, false}}},
    {"info -3 keeps verbosities up to 2",
     "[c16.A]\ninfo -3\n",
     {{"c16.A", log_info, 2, true}, {"c16.A", log_info, 3, false}, {"c16.A", log_error, 100, true}}},
    {"a keyword reaches its value across a comment",
     "[c17.A]\nerror ; only errors\n-*\n",
     {{"c17.A", log_error, 0, false}, {"c17.A", log_info, 0, true}}},
    {"the nameless channels follow the star record", "[*]\ninfo -2\n", {{"", log_info, 1, true}, {"", log_info, 2, false}}},
};

// GoogleTest finds this function by argument-dependent lookup and prints the title in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SettingsCase& settings, std::ostream* out) { *out << settings.title; }

// GoogleTest builds a new fixture for each case, so the guard undoes changes to the "*" and "!"
// records before the next case starts.
class LogSettingsTable : public testing::TestWithParam<SettingsCase> {
 protected:
  corva_test::LogLevelsGuard guard_;
};

TEST_P(LogSettingsTable, DecidesWhichRecordsPass) {
  const SettingsCase& settings = GetParam();
  // Every named expectation gets a channel object of its own, made before the text is parsed. The
  // settings therefore have to reach channels that already exist.
  std::vector<std::unique_ptr<corva::LogChannel>> channels;
  for (const Expectation& expected : settings.expectations) {
    if (expected.channel[0] != '\0') channels.push_back(std::make_unique<corva::LogChannel>(expected.channel, 0, 0));
  }
  std::istringstream text(settings.text);
  corva::parse_log_settings(text);
  // This walks the channels in step with the expectations. It advances only for a named one,
  // because the first loop made no channel for the nameless ones; those are answered by
  // info_channel.
  auto channel = channels.begin();
  for (const Expectation& expected : settings.expectations) {
    const corva::LogChannel& tested = expected.channel[0] != '\0' ? **channel++ : corva::info_channel;
    // For "error -5" the limit becomes 4: an error of verbosity 4 passes and one of verbosity 5
    // does not, while warnings keep their own limit.
    EXPECT_EQ(tested.is_enabled(expected.severity, expected.verbosity), expected.passes)
        << "channel '" << expected.channel << "' severity " << expected.severity << " verbosity " << expected.verbosity;
  }
}

INSTANTIATE_TEST_SUITE_P(Grammar, LogSettingsTable, testing::ValuesIn(settings_cases),
                         [](const testing::TestParamInfo<SettingsCase>& info) {
                           // GoogleTest does not accept spaces or punctuation in test names, so
                           // the titles cannot serve here. The index starts at 0, which makes the
                           // first entry "case1".
                           return "case" + std::to_string(info.index + 1);
                         });

struct TokenCase {
  const char* text;
  std::vector<Token> tokens;
};

// A sign and its number may stand apart, so "- 7" is the value "-7". A lone "*" reads as "+*". An
// equals sign before a letter yields "*", and the letter then follows as a token of its own, here
// nothing. Keywords match by their first letter in lower case only: "errors" and "i" count, "E"
// does not.
TEST(LogSettingsTokenizer, SplitsTextIntoTokens) {
  const TokenCase cases[] = {
      {"errors warn i", {{Token::error_keyword, ""}, {Token::warning_keyword, ""}, {Token::info_keyword, ""}}},
      {"E I W", {{Token::nothing, ""}, {Token::nothing, ""}, {Token::nothing, ""}}},
      {"#include  some text\nx", {{Token::hash_line, "some text"}, {Token::nothing, ""}}},
      {"; a comment\n// another", {{Token::comment, " a comment"}, {Token::comment, " another"}}},
      {"/x", {{Token::nothing, ""}}},
      {"= 12 - 7 + * =-* =x -y *", {{Token::value, "12"}, {Token::value, "-7"}, {Token::value, "+*"},
                                     {Token::value, "-*"}, {Token::value, "*"}, {Token::nothing, ""},
                                     {Token::value, "-*"}, {Token::nothing, ""}, {Token::value, "+*"}}},
      {"[ name ] [\"q\"] ['a]b'", {{Token::section, "name "}, {Token::section, "q"}, {Token::section, "a"},
                                   {Token::nothing, ""}}},
      {"[\\t\\]x\\\\]", {{Token::section, "\t]x\\"}}},
      {"+", {{Token::nothing, ""}}},
  };
  for (const TokenCase& tested : cases) {
    std::istringstream in(tested.text);
    corva::LogSettingsTokenizer tokenizer(in);
    for (const Token& expected : tested.tokens) {
      const Token token = tokenizer.next();
      EXPECT_EQ(token.kind, expected.kind) << "in '" << tested.text << "'";
      EXPECT_EQ(token.text, expected.text) << "in '" << tested.text << "'";
    }
    // One more call must report the end, which shows that the text held no tokens beyond the
    // expected ones.
    EXPECT_EQ(tokenizer.next().kind, Token::end) << "in '" << tested.text << "'";
  }
}

TEST(LogSettingsTokenizer, ConvertsValueTexts) {
  // The lowest value is -INT_MAX, one above INT_MIN. That leaves room for the subtraction of one
  // when a limit is lowered.
  EXPECT_EQ(corva::LogSettingsTokenizer::int_value("-*"), -2147483647);
  EXPECT_EQ(corva::LogSettingsTokenizer::int_value("+*"), INT_MAX);
  // A star without a sign is zero, which is why "=x" in the table above sets a limit of exactly 0.
  EXPECT_EQ(corva::LogSettingsTokenizer::int_value("*"), 0);
  EXPECT_EQ(corva::LogSettingsTokenizer::int_value("-12"), -12);
  // A number too large for an int is held at INT_MAX instead of wrapping around.
  EXPECT_EQ(corva::LogSettingsTokenizer::int_value("99999999999"), INT_MAX);
}

// Parsing applies settings as it goes and does not roll back. The "-*" before the unsupported "+="
// stays in force, and the "+*" after it is never reached, so the channel is still silent at the
// end.
TEST(LogSettings, PlusEqualsIsNotImplementedAndKeepsWhatWasApplied) {
  corva_test::LogLevelsGuard guard;
  corva::LogChannel channel("nie.A", 0, 0);
  std::istringstream text("[nie.A]\n-*\n+= 3\n[nie.A]\n+*\n");
  try {
    corva::parse_log_settings(text);
    FAIL() << "no exception";
  } catch (const corva::Exception& failure) {
    EXPECT_STREQ(failure.what(), "NOT IMPLEMENTED");
  }
  EXPECT_FALSE(channel.is_enabled(log_info, 0));
}

TEST(LogSettings, SettingsFileIsReadAtTheFirstRecord) {
  // The two channels differ only in their names, so the section in the settings file is what
  // separates their results.
  corva::LogChannel silenced(corva_test::silenced_by_settings_file, corva::log_channel_error, 0);
  corva::LogChannel other("corva_tests.not_in_settings", corva::log_channel_error, 0);
  EXPECT_FALSE(silenced.stream().is_live());
  EXPECT_TRUE(other.stream().is_live());
}

TEST(LogSettings, ApplicationSwitchTurnsAllLoggingOffAndOn) {
  // The switch changes the global levels, which apply to every channel, so without the guard later
  // tests would run with them altered.
  corva_test::LogLevelsGuard guard;
  corva::LogChannel channel("switch.A", corva::log_channel_error, 0);
  corva::lower_log_levels(corva::log_mask_all, -2147483647);
  EXPECT_FALSE(channel.stream().is_live());
  // Lowering stores one less than the value it is given: -2147483647 - 1 is INT_MIN, the lowest
  // limit there is.
  EXPECT_EQ(corva::log_global_levels().maximum[log_info].load(), INT_MIN);
  corva::raise_log_levels(corva::log_mask_all, INT_MAX);
  EXPECT_TRUE(channel.stream().is_live());
}

TEST(LogSettings, RecordAsTestsTheLabelWithoutCreatingIt) {
  corva_test::LogLevelsGuard guard;
  std::istringstream text("[corva.locale.test]\n-*\n");
  // No channel of this name is made in the test. The section alone provides the levels that
  // record_as looks up by label.
  corva::parse_log_settings(text);
  // The record is opened through info_channel, yet the label's own levels decide whether it is
  // live.
  EXPECT_FALSE(corva::info_channel.record_as("corva.locale.test").is_live());
  EXPECT_TRUE(corva::info_channel.record_as("corva.label.without.record").is_live());
  // Asking about an unknown label must not add it to the level table, or each new label would
  // leave an entry behind.
  EXPECT_EQ(corva::find_log_levels("corva.label.without.record"), nullptr);
}

}  // namespace

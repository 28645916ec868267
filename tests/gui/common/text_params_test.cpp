// Text parameters: filling the map and replacing placeholders in map order.
#include "gui/common/text_params.hpp"

#include <gtest/gtest.h>

namespace {

using corva::tidewell::gui::apply_text_params;
using corva::tidewell::gui::set_text_param;
using corva::tidewell::gui::set_text_param_int;
using corva::tidewell::gui::TextParams;

TEST(TextParams, SettersOverwriteChainAndWriteIntegersInPlainDecimal) {
  TextParams params;
  set_text_param(set_text_param(params, "%state%", "normal"), "%state%", std::string("active"));
  set_text_param_int(set_text_param_int(set_text_param_int(params, "%a%", 0), "%b%", -15), "%c%", 1000000);
  EXPECT_EQ(params, (TextParams{{"%state%", "active"}, {"%a%", "0"}, {"%b%", "-15"}, {"%c%", "1000000"}}));
}

TEST(TextParams, ReplacesEveryOccurrenceOfEachKeyInKeyOrder) {
  const TextParams state{{"%state%", "active"}};
  // "%a%" sorts before "%b%", so a value naming "%b%" is replaced again.
  const TextParams chained{{"%a%", "%b%"}, {"%b%", "end"}};
  const TextParams reversed{{"%a%", "end"}, {"%b%", "%a%"}};
  struct Case {
    std::string text;
    TextParams params;
    std::string expected;
  };
  const Case cases[] = {
      {"sounds/button_%state%", state, "sounds/button_active"},
      {"%state%/%state%-%state%", state, "active/active-active"},
      {"sounds/plain", state, "sounds/plain"},
      {"sounds/%state%", {}, "sounds/%state%"},
      {"x%a%y", chained, "xendy"},
      {"x%b%y", reversed, "x%a%y"},
      {"%state%", {{"", "never"}, {"%state%", "s"}}, "s"},
      // Each search starts again at the first character, so the value joined
      // with the rest of the text is replaced in turn.
      {"%k%k%", {{"%k%", "%"}}, "%"},
      {"x%k%k%k%y", {{"%k%", "%"}}, "x%y"},
      {"aab", {{"ab", "b"}}, "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(apply_text_params(c.text, c.params), c.expected) << c.text;
}

// A value holding its own key used to be searched again from the start for ever.
TEST(TextParams, AValueHoldingItsOwnKeyIsInsertedOnceAndTheTextEnds) {
  EXPECT_EQ(apply_text_params("a/%n%/%n%", {{"%n%", "[%n%]"}}), "a/[%n%]/[%n%]");
  EXPECT_EQ(apply_text_params("%n%", {{"%n%", "%n%%n%"}}), "%n%%n%");
}

// Replacements that make the key again for ever ("aab" -> "abbaa" ->
// "bbaabaa" ...) stop once the text would outgrow any skin value.
TEST(TextParams, ReplacementsThatRemakeTheKeyForEverStop) {
  const std::string text = apply_text_params("aab", {{"ab", "bbaa"}});
  EXPECT_LE(text.size(), 1u << 16);
  EXPECT_GT(text.size(), 1u << 15);
  EXPECT_NE(text.find("ab"), std::string::npos);
}

}  // namespace

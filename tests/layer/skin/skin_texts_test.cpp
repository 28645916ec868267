// Language texts of a skin: read by element or attribute path, with
// substitutions, placeholders for missing texts, edits and a fallback document.
#include <gtest/gtest.h>

#include <string>

#include "corva/kite/ConfigAttribute.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "layer/skin/skin_fixture.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::Skin;

// The fixture writes a small text document xx.xml for each test and opens a skin on it. The skin
// document itself is left empty, so the tests see texts alone.
class SkinTextsTest : public skin_test::SkinTest {
 protected:
  SkinTextsTest()
      : text_path(write_document("xx.xml",
                                 "<root><application-title>Coralvane</application-title>"
                                 "<money-label text=\"You have %money% coins, %name%\"/>"
                                 "<menu><play caption=\"Play\"/></menu></root>")),
        skin(&resources, "", "xx", text_path, true) {}
  // The placeholder switch lives in the application's configuration, which outlasts the test. Left
  // on, it would make a missing text in the next test create an element instead of showing its
  // path.
  ~SkinTextsTest() override { create_placeholders(false); }

  static void create_placeholders(bool on) {
    // The attribute is added before the lookup because the result of find is dereferenced at once.
    corva::kite::application_config().add("debug/@create_path_in_language_xml", "false");
    *corva::kite::application_config().find("debug/@create_path_in_language_xml") = on;
    corva::kite::application_config().sync_values();
  }

  // It has to stay declared before skin: members are initialised in declaration order, and the
  // skin's constructor takes this path.
  std::string text_path;
  Skin skin;
};

TEST_F(SkinTextsTest, TextsByElementAndAttributePath) {
  EXPECT_EQ(skin.text("root/application-title"), L"Coralvane");
  EXPECT_EQ(skin.text("root/menu/play/@caption"), L"Play");
  EXPECT_EQ(skin.text("root\\menu\\play/@caption"), L"Play") << "backslashes separate too";
  EXPECT_TRUE(skin.has_text("root/menu/play"));
  EXPECT_TRUE(skin.has_text_attribute("root/menu/play", "caption"));
  EXPECT_FALSE(skin.has_text_attribute("root/menu/play", "tooltip"));
}

TEST_F(SkinTextsTest, AMissingTextShowsItsPath) {
  EXPECT_EQ(skin.text("root/credits-title"), L"root/credits-title");
  EXPECT_EQ(skin.text("root/menu/play/@tooltip"), L"root/menu/play/@tooltip");
  // An attribute path with no name after the @ counts as missing too, so the whole path comes
  // back.
  EXPECT_EQ(skin.text("root/menu/play/@"), L"root/menu/play/@");
  EXPECT_FALSE(skin.has_text("root/credits-title")) << "nothing was created";

  // With an empty text path the skin has no texts, not even the title that xx.xml holds.
  const Skin without_texts(&resources, "", "xx", "", true);
  EXPECT_FALSE(without_texts.has_text("root/application-title"));
}

TEST_F(SkinTextsTest, PlaceholdersAreCreatedWhenAsked) {
  create_placeholders(true);
  EXPECT_EQ(skin.text("root/menu/play/@tooltip"), L"tooltip") << "an attribute gets its own name";
  // Neither credits nor title exists yet, so the call creates both levels of the path.
  EXPECT_EQ(skin.text("root/credits/title"), L"") << "an element gets an empty text";
  EXPECT_TRUE(skin.has_text("root/credits/title"));
  // The substitution key equals the placeholder itself, so a substitution pass would turn the
  // result into "x". Getting "caption" back proves that the pass is skipped.
  EXPECT_EQ(skin.text_with_substitutions("root/menu/quit/@caption", {{L"caption", L"x"}}), L"caption")
      << "a placeholder is not substituted";
}

TEST_F(SkinTextsTest, SubstitutionsRunInKeyOrder) {
  // "%money%" sorts before "%name%". The first pass gives "You have 5 coins, %name%", the second
  // puts "%money%" in place of the name, and no later pass looks for the money key again.
  const Skin::Substitutions substitutions = {{L"%money%", L"5"}, {L"%name%", L"%money%"}};
  EXPECT_EQ(skin.text_with_substitutions("root/money-label/@text", substitutions), L"You have 5 coins, %money%");
  EXPECT_EQ(skin.text_with_substitutions("root/missing/@text", substitutions), L"root/missing/@text");

  std::wstring text = L"%a%%a%-%b%";
  // The empty key is skipped. The pass for %a% gives "%a%!%a%!-%b%" and goes on behind each
  // inserted value, otherwise it would never end; the pass for %b% then removes the last key.
  corva::kite::apply_substitutions(text, {{L"%a%", L"%a%!"}, {L"", L"never"}, {L"%b%", L""}});
  EXPECT_EQ(text, L"%a%!%a%!-") << "an inserted value is not searched again for its key";
}

TEST_F(SkinTextsTest, EditsAreWrittenBackOnSave) {
  // An empty path and an empty attribute name must be accepted without an error and change
  // nothing.
  skin.set_text("", L"ignored");
  skin.set_text("root/menu/play/@", L"ignored");
  // The caption exists already, while the one for quit below is new. The same character is lost in
  // the first case and kept in the second.
  skin.set_text("root/menu/play/@caption", L"Start \u263A");
  skin.set_text("root/menu/quit/@caption", L"Quit \u263A");
  skin.set_text("root/menu/back/@caption", L"");
  skin.set_text("root/application-title", L"Coralvane II");
  skin.set_text("root/news/headline", L"Storm");
  skin.remove_text_attribute("root/money-label", "text");
  // Removing an attribute from an element that does not exist is no error.
  skin.remove_text_attribute("root/nothing", "text");

  EXPECT_EQ(skin.text("root/menu/play/@caption"), L"Start ?") << "an update keeps what the code page holds";
  EXPECT_EQ(skin.text("root/menu/quit/@caption"), L"Quit \u263A") << "a new attribute is stored as given";
  // An attribute stored with an empty text reads back as its own name, although the placeholder
  // switch is off here.
  EXPECT_EQ(skin.text("root/menu/back/@caption"), L"caption");
  EXPECT_FALSE(skin.has_text("root/money-label/@text"));

  skin.save_text_document();
  // A second skin on the same file shows what really reached the disk rather than what the first
  // one holds in memory.
  Skin copy(&resources, "", "xx", text_path, true);
  EXPECT_EQ(copy.text("root/application-title"), L"Coralvane II");
  EXPECT_EQ(copy.text("root/news/headline"), L"Storm");
  EXPECT_EQ(copy.text("root/menu/play/@caption"), L"Start ?");
}

TEST_F(SkinTextsTest, TheFallbackDocumentFillsInMissingTexts) {
  EXPECT_FALSE(skin.set_fallback_text_document(folder.file("none.xml")));
  EXPECT_FALSE(skin.set_fallback_text_document(text_path)) << "the text document is no fallback of itself";
  const std::string fallback = write_document(
      "en.xml", "<root><application-title>English</application-title><extras><hint x=\"Hint\">Tip</hint></extras></root>");
  ASSERT_TRUE(skin.set_fallback_text_document(fallback));

  EXPECT_TRUE(skin.has_text("root/extras/hint/@x"));
  EXPECT_EQ(skin.text("root/application-title"), L"Coralvane") << "the skin's own text wins";
  EXPECT_EQ(skin.text("root/extras/hint"), L"Tip");
  EXPECT_EQ(skin.text("root/extras/hint/@x"), L"Hint");

  // An empty path gives false, as a missing file does, but the hint read through the fallback
  // before is still found.
  ASSERT_FALSE(skin.set_fallback_text_document(""));
  EXPECT_EQ(skin.text("root/extras/hint/@x"), L"Hint") << "imported texts stay";
}

}  // namespace

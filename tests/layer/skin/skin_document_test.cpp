// Skin documents flattened into value keys, the resource lists and groups of
// the language skin, the global settings and the two process-wide skins.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "layer/skin/skin_fixture.hpp"

namespace {

using corva::kite::Skin;

class SkinDocumentTest : public skin_test::SkinTest {
 protected:
  // These settings outlive the fixture, so the values the tests change are put back here.
  ~SkinDocumentTest() override {
    corva::kite::set_load_on_demand(false);
    corva::kite::set_resources_path("properties/resources.xml");
    corva::kite::set_language_resources_path("");
  }

  // The trailing true marks the skin as common. The language skins of this file leave it out, and
  // their is_common() is false.
  Skin common_skin(const std::string& document) {
    return Skin(&resources, write_document("skin.xml", document), "xx", "", true);
  }

  // Points the shared list and the language list (when given) into the folder.
  void write_lists(const std::string& shared_group, const std::string& language_group, const std::string& name) {
    // Only the shared path is set. The language list is written under the suffixed name,
    // "resources.xml" becoming "resources_xx.xml", where a skin for "xx" has to find it by itself.
    corva::kite::set_resources_path(write(name, manifest(shared_group)));
    write(corva::kite::insert_suffix(name, "xx"), manifest(language_group));
  }

  // An empty group is enough: whether load_resources() knows its id shows whether the list was
  // read.
  static std::string manifest(const std::string& group) {
    return "<ResourceManifest><Resources id=\"" + group + "\"></Resources></ResourceManifest>";
  }
};

TEST_F(SkinDocumentTest, AttributesAndTextsAreFlattenedUnderTheirElementPaths) {
  // Keys join element names with "/" and put "/@" before an attribute. The two panels share a path
  // and therefore their keys. The title holds one byte per letter, read by the encoding that
  // write_document() declares: byte C1 becomes U+0411.
  const Skin skin = common_skin(
      "<root version=\"3\">"
      "<coin-renderer max_coins=\"12\" speed=\"1.5\"><label>Coins</label></coin-renderer>"
      "<panel position=\"1 2\" color=\"1 1 1\"/><panel position=\"5 6\"/>"
      "<!-- a note --><empty/>"
      "<title name=\"\xC1\xE5\xF0\xE5\xE3\"/>"
      "</root>");
  const auto& values = skin.values();
  EXPECT_EQ(values.at("root/coin-renderer/@max_coins"), L"12");
  EXPECT_EQ(values.at("root/coin-renderer/@speed"), L"1.5");
  EXPECT_EQ(values.at("root/coin-renderer/label"), L"Coins");
  EXPECT_EQ(values.at("/root/@version"), L"3") << "the top element's own attributes begin with /";
  EXPECT_EQ(values.count("root/@version"), 0u);
  EXPECT_EQ(values.at("root/panel/@position"), L"5 6") << "a later sibling wins key by key";
  EXPECT_EQ(values.at("root/panel/@color"), L"1 1 1") << "what only the earlier one has stays";
  EXPECT_EQ(values.at("root/title/@name"), L"\u0411\u0435\u0440\u0435\u0433") << "windows-1251 text";
  // The seven are version, max_coins, speed, label, position, color and name; the comment and the
  // empty element bring none.
  EXPECT_EQ(values.size(), 7u) << "elements without attributes add nothing";
}

TEST_F(SkinDocumentTest, MissingEmptyAndDamagedDocuments) {
  // No path and a path to a missing file both give a skin without values, not an exception.
  EXPECT_TRUE(Skin(&resources, "", "xx", "", true).values().empty());
  EXPECT_TRUE(Skin(&resources, folder.file("none.xml"), "xx", "", true).values().empty());

  // The tag closing c does not match the open b, and parsing ends there. Elements read before it
  // keep their attributes; d comes after it and is lost.
  const Skin damaged = common_skin("<root><a x=\"1\"/><b y=\"2\"></c><d z=\"3\"/></root>");
  EXPECT_EQ(damaged.values().count("root/a/@x"), 1u) << "what came before the error stays";
  EXPECT_EQ(damaged.values().count("root/b/@y"), 1u);
  EXPECT_EQ(damaged.values().count("root/b/d/@z"), 0u);
}

TEST_F(SkinDocumentTest, TheLanguageSkinReadsTheSharedListThenTheLanguageList) {
  // The lists are written before the skin is made, because it reads them while it is being built.
  write_lists("shared", "local", "resources.xml");
  Skin skin(&resources, "", "xx", "");
  EXPECT_NO_THROW(skin.load_resources("shared"));
  EXPECT_NO_THROW(skin.load_resources("local")) << "resources_xx.xml was read";
  EXPECT_FALSE(skin.is_common());

  corva::kite::set_language_resources_path(write("own.xml", manifest("own")));
  // A second manager has seen none of the groups loaded above, so "own" can reach it just through
  // the list set explicitly. It is declared before the skin that points to it.
  Kite::ResourceManager other(&app);
  Skin with_own_list(&other, "", "xx", "");
  EXPECT_NO_THROW(with_own_list.load_resources("own"));
}

TEST_F(SkinDocumentTest, AGroupThatFailsToLoadThrowsTheResourceManagersError) {
  // The image is not registered with the test application, whose GetImage() then returns null, and
  // that makes the group fail.
  write(
      "resources.xml",
      "<ResourceManifest><Resources id=\"menu\"><Image id=\"logo\" path=\"missing.png\"/></Resources></ResourceManifest>");
  corva::kite::set_resources_path(folder.file("resources.xml"));
  Skin skin(&resources, "", "xx", "");
  try {
    skin.load_resources("menu");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    // The skin passes on the manager's own text, which names the file that could not be loaded.
    EXPECT_EQ(error.what(), resources.GetErrorText());
    EXPECT_NE(std::string(error.what()).find("missing.png"), std::string::npos) << error.what();
  }

  // The same group that just failed now passes, because load_resources() leaves the loading to the
  // first request for a resource.
  corva::kite::set_load_on_demand(true);
  EXPECT_NO_THROW(skin.load_resources("menu")) << "on demand nothing loads as a group";
}

TEST_F(SkinDocumentTest, TheGlobalSkinsAreMadeFromTheSettings) {
  // All settings come before init_skin() and create_properties_skin(), which take their documents
  // from them. Both documents use the key root/a/@x with different values, so a mix-up of the two
  // skins would show.
  corva::kite::set_skin_language("xx");
  corva::kite::set_skin_properties_path(write_document("skin_xx.xml", "<root><a x=\"lang\"/></root>"));
  corva::kite::set_common_properties_path(write_document("skin_common.xml", "<root><a x=\"common\"/></root>"));
  corva::kite::set_text_document_path("");
  write_lists("shared", "local", "resources.xml");

  corva::kite::init_skin(&resources, "local");
  corva::kite::create_properties_skin(&resources);
  ASSERT_NE(corva::kite::skin(), nullptr);
  ASSERT_NE(corva::kite::properties_skin(), nullptr);
  EXPECT_EQ(corva::kite::skin()->values().at("root/a/@x"), L"lang");
  EXPECT_FALSE(corva::kite::skin()->is_common());
  EXPECT_EQ(corva::kite::properties_skin()->values().at("root/a/@x"), L"common");
  EXPECT_TRUE(corva::kite::properties_skin()->is_common());
  EXPECT_EQ(corva::kite::properties_skin()->language(), "xx");

  // Both skins were given the fixture's resource manager, which ends with this test, so they have
  // to be destroyed here.
  corva::kite::destroy_skin();
  corva::kite::destroy_properties_skin();
  EXPECT_EQ(corva::kite::skin(), nullptr);
  EXPECT_EQ(corva::kite::properties_skin(), nullptr);
  // The fixture's destructor does not reset the language, so the test does.
  corva::kite::set_skin_language("");
}

TEST(SkinSettings, DataRootAndSuffixes) {
  struct Case {
    std::string given, stored;
  };
  // A slash is added unless the root already ends in either kind. An empty root stays empty, since
  // "/" would turn relative paths into absolute ones.
  for (const Case& c : {Case{"Data", "Data/"}, Case{"Data/", "Data/"}, Case{"Data\\", "Data\\"}, Case{"", ""}}) {
    corva::kite::set_data_root(c.given);
    EXPECT_EQ(corva::kite::data_root(), c.stored) << c.given;
  }
  // The root is shared by the whole process, and other tests build their paths on "data/".
  corva::kite::set_data_root("data/");

  // The suffix goes before the last dot of the file name. A dot in a folder such as "props.d" does
  // not count, and "a.b.xml" is split before "xml", not after "a".
  EXPECT_EQ(corva::kite::insert_suffix("properties/resources.xml", "xx"), "properties/resources_xx.xml");
  EXPECT_EQ(corva::kite::insert_suffix("props.d\\resources", "xx"), "props.d\\resources_xx") << "no extension";
  EXPECT_EQ(corva::kite::insert_suffix("a.b.xml", "xx"), "a.b_xx.xml");

  corva::kite::set_screen_size(1024, 768);
  EXPECT_EQ(corva::kite::screen_size(), corva::math::Point2<int>(1024, 768));
}

}  // namespace

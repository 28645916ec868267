// Skin value getters: the property editor's values first, the text forms of
// pairs, colours, numbers and flags, and the registration of what was read.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/particles/ParticleSettings.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "layer/skin/skin_fixture.hpp"

namespace {

using corva::kite::Skin;
using Point = corva::math::Point2<int>;

// Each test builds its own skin from a string of attributes, then compares what the getters return
// with what the language property manager holds afterwards.
class SkinValuesTest : public skin_test::SkinTest {
 protected:
  // A language skin over one element, root/e unless named, with the given
  // attributes. Each case of a table gets an element of its own, since a
  // value read once is in the property manager from then on.
  Skin& skin_with(const std::string& attributes, const std::string& element = "e") {
    // Assigning the new skin destroys the previous one, so a reference from an earlier call must
    // not be used after the next call. Registered values live in the property manager and do not
    // go away with the skin.
    skin = std::make_unique<Skin>(
        &resources, write_document("skin.xml", "<root><" + element + " " + attributes + "/></root>"), "xx", "", false);
    return *skin;
  }

  // The text the language manager holds for root/e, or "(none)".
  std::string registered(const std::string& name) {
    // A missing group and a missing property give the same "(none)", so a caller cannot tell them
    // apart.
    corva::properties::Properties* group = corva::kite::lang_property_manager()->find_properties("root/e");
    corva::properties::Property* property = group ? group->find_property(name) : nullptr;
    return property ? property->value() : "(none)";
  }

  // A value edited in the property editor for root/e.
  void edit(corva::kite::KitePropertyManager& manager, const std::string& name, const std::string& text) {
    // The group may not exist when nothing of root/e has been read yet, so it is created on
    // demand. This lets a test edit values before the skin reads them.
    corva::properties::Properties* group = manager.find_properties("root/e");
    if (group == nullptr) group = manager.create_properties("root/e");
    group->add_property(std::make_shared<corva::properties::Property>(name, text));
  }

  std::unique_ptr<Skin> skin;
};

TEST_F(SkinValuesTest, PairsReadExactlyTwoNumbers) {
  struct Case {
    std::string text;
    Point expected;
  };
  // One separator character, or a comma and a blank, may stand between the numbers, but "10 x 20"
  // fails. Text behind the second number is ignored, while a third number spoils the pair: "10 20
  // abc" reads as 10 and 20, "10 20 30" as 0 and 0.
  const Case cases[] = {{"10 20", {10, 20}}, {"10;20", {10, 20}}, {"10, 20", {10, 20}}, {"10x20", {10, 20}},
                        {"-3 4", {-3, 4}},   {"10 20 abc", {10, 20}}, {"10", {0, 0}},     {"10 20 30", {0, 0}},
                        {"10 x 20", {0, 0}}, {"", {0, 0}}};
  for (const Case& c : cases) {
    // The pointer difference is the row of the table, so the elements are e0, e1 and so on.
    const std::string element = "e" + std::to_string(&c - cases);
    // The same text goes into three attributes, which holds the three getters to one set of rules.
    Skin& s = skin_with("position=\"" + c.text + "\" dimensions=\"" + c.text + "\" offset=\"" + c.text + "\"", element);
    EXPECT_EQ(s.position("root/" + element), c.expected) << c.text;
    const auto size = s.dimensions("root/" + element);
    EXPECT_EQ(Point(size.width, size.height), c.expected) << c.text;
    const auto offset = s.offset("root/" + element);
    EXPECT_EQ(Point(offset.x, offset.y), c.expected) << c.text;
  }
  // The loop used only numbered elements, so nothing of root/e is registered before this read. The
  // zero pair is then registered in the editor's own form, with a semicolon.
  EXPECT_EQ(skin_with("").position("root/e"), Point(0, 0)) << "absent";
  EXPECT_EQ(registered("position"), "0; 0");
}

TEST_F(SkinValuesTest, ColoursReadThreeToFiveNumbers) {
  struct Case {
    std::string text;
    Kite::Color expected;
  };
  // Three numbers give an opaque colour, the fourth is the alpha and a fifth is dropped. Fewer
  // than three give opaque black. Values are not clamped: 300 and -1 come through as they are.
  const Case cases[] = {{"255 0 0", {255, 0, 0, 255}},         {"255 0 0 128", {255, 0, 0, 128}},
                        {"255 0 0 128 7", {255, 0, 0, 128}},   {"255 0", {0, 0, 0, 255}},
                        {"300 -1 0", {300, -1, 0, 255}},       {"", {0, 0, 0, 255}}};
  for (const Case& c : cases) {
    const std::string element = "e" + std::to_string(&c - cases);
    EXPECT_EQ(skin_with("color=\"" + c.text + "\"", element).color("root/" + element), c.expected) << c.text;
  }
}

TEST_F(SkinValuesTest, NumbersMustBeTheWholeText) {
  Skin& s = skin_with("a=\"1.5\" b=\"-2e1\" c=\" 1.5\" d=\"1,5\" e=\"7.9\" f=\"-2.9\" g=\"\"");
  EXPECT_FLOAT_EQ(s.float_variator("root/e", "a"), 1.5f);
  EXPECT_FLOAT_EQ(s.float_variator("root/e", "b"), -20.0f);
  EXPECT_FLOAT_EQ(s.float_variator_or("root/e", "c", 4.0f), 4.0f) << "a leading blank";
  EXPECT_FLOAT_EQ(s.float_variator_or("root/e", "d", 4.0f), 4.0f) << "a comma";
  // The fraction is cut towards zero, so 7.9 gives 7 and -2.9 gives -2, where rounding down would
  // give -3.
  EXPECT_EQ(s.float_value("root/e", "e"), 7);
  EXPECT_EQ(s.float_value("root/e", "f"), -2);
  EXPECT_EQ(s.float_value_or("root/e", "missing", 3), 3);
  EXPECT_EQ(registered("missing"), "3") << "a default used is registered";
  try {
    // The getter without a default has nothing to fall back on, so it throws and names both the
    // parameter and the path.
    s.float_variator("root/e", "g");
    FAIL() << "an empty text is no number";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to read incorrect value of parameter 'g' on a path 'root/e'");
  }
  // The text "1,5" was rejected above and the default 4.0 used, so the manager now holds "4",
  // written without decimals. The document still says "1,5", and the next read shows that the
  // manager is asked first.
  EXPECT_EQ(registered("d"), "4");
  EXPECT_EQ(s.float_value("root/e", "d"), 4) << "the registered default is read from then on";
}

TEST_F(SkinValuesTest, FlagsTextsAndPaths) {
  Skin& s = skin_with("empty=\"\" blank=\"\" f=\"False\" one=\"1\" yes=\"yes\" upper=\"TRUE\" path=\"gui/flag.png\"");
  // For a flag an empty text counts as absent: the default is returned and registered.
  EXPECT_TRUE(s.bool_value("root/e", "empty", true));
  EXPECT_EQ(registered("empty"), "true");
  EXPECT_FALSE(s.bool_value("root/e", "f", true));
  // A text that is present never falls back to the default. "1" and "yes" are not the word true,
  // so they read as false; the case of the word does not matter, as "TRUE" shows.
  EXPECT_FALSE(s.bool_value("root/e", "one", true));
  EXPECT_FALSE(s.bool_value("root/e", "yes", true));
  EXPECT_TRUE(s.bool_value("root/e", "upper", false));

  // This reads an attribute of its own, because "empty" has held the text "true" since the flag
  // was read from it.
  EXPECT_EQ(s.value("root/e", "blank", "default"), "") << "present but empty";
  EXPECT_EQ(s.value("root/e", "missing", "default"), "default");
  EXPECT_EQ(s.raw_value("root/e", "missing", "raw"), "raw");
  std::string text = "unchanged";
  // On failure the output string must keep what it held before.
  EXPECT_FALSE(s.try_value("root/e", "absent", text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(s.try_value("root/e", "f", text));
  EXPECT_EQ(text, "False");

  // The root is given without its slash, and the getter supplies it. The collected set receives
  // the path as the skin wrote it, without the root.
  corva::kite::set_data_root("Data");
  std::set<std::string> used;
  EXPECT_EQ(s.path_collecting("root/e", used), "Data/gui/flag.png");
  EXPECT_EQ(used, std::set<std::string>{"gui/flag.png"});
  EXPECT_EQ(s.path("root/none"), "Data/");
  // The root is shared by the whole test program, so it is put back for the tests that follow.
  corva::kite::set_data_root("data/");
}

TEST_F(SkinValuesTest, ParticleSettingsFromThePsiFile) {
  // All 128 bytes are zero except the one at offset 4, so a rate of 25 can only come from there.
  std::string record(128, '\0');
  record[4] = 25;  // particles per second
  write("fx/spark.psi", record);
  // The psi attribute is relative to the data root, which therefore has to point at the temporary
  // folder while the file is read.
  corva::kite::set_data_root(folder.path());
  Skin& s = skin_with("psi=\"fx/spark.psi\"");
  EXPECT_EQ(s.particle_settings("root/e").rate, 25);
  EXPECT_EQ(s.particle_settings("root/none").rate, 0) << "a missing file gives the empty record";
  // The manager keeps the relative path, not the full one with the temporary folder in front.
  EXPECT_EQ(registered("psi"), "fx/spark.psi");
  corva::kite::set_data_root("data/");
}

TEST_F(SkinValuesTest, EditedValuesWinAndAreNotRegisteredAgain) {
  Skin& s = skin_with("position=\"1 2\" color=\"1 2 3\" speed=\"2\" on=\"false\"");
  // The edits come before the first read and differ from the document's values, so each result
  // below tells which source it came from.
  edit(lang(), "position", "30; 40");
  edit(lang(), "color", "9; 8; 7; 6");
  edit(lang(), "speed", "0.25");
  edit(lang(), "on", "TRUE");
  edit(lang(), "only-edited", "x");
  EXPECT_EQ(s.position("root/e"), Point(30, 40));
  EXPECT_EQ(s.color("root/e"), Kite::Color(9, 8, 7, 6));
  EXPECT_FLOAT_EQ(s.float_variator("root/e", "speed"), 0.25f);
  EXPECT_TRUE(s.bool_value("root/e", "on", false));
  EXPECT_EQ(s.value("root/e", "only-edited", ""), "x");
  EXPECT_TRUE(s.attribute_exist("root/e", "only-edited")) << "the editor alone has it";

  edit(lang(), "bad", "fast");
  // An unreadable text in the skin gives way to the default, but an unreadable edited value
  // throws, default or not.
  EXPECT_THROW(s.float_variator_or("root/e", "bad", 1.0f), std::runtime_error) << "even with a default";
}

TEST_F(SkinValuesTest, ValuesAreRegisteredWithTheSkinsOwnManager) {
  Skin& s = skin_with("position=\"5 6\" size=\"3\"");
  EXPECT_EQ(s.position("root/e"), Point(5, 6));
  // The document's "5 6" is registered in the editor's form, not copied as written.
  EXPECT_EQ(registered("position"), "5; 6");

  // The edit goes to the common manager although this skin belongs to a language. Asking for the
  // value is enough to move it to the language manager, and since it was the only property there,
  // its group disappears as well.
  edit(common(), "size", "8");
  EXPECT_TRUE(s.value_exist("root/e/@size")) << "moved over from the common manager";
  EXPECT_EQ(registered("size"), "8");
  EXPECT_EQ(common().find_properties("root/e"), nullptr) << "the emptied group went with it";

  EXPECT_FALSE(s.value_exist("root/e/@absent"));
  // This path has no /@name part. That is an error, unlike a well-formed path to an absent
  // attribute, which gives false.
  EXPECT_THROW(s.value_exist("root/coin-renderer"), std::runtime_error);

}

}  // namespace

// The miss listener: every getter that finds nothing tells it what was asked
// for, while the existence checks, which ask for what may be absent, do not.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/particles/ParticleSettings.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "layer/skin/skin_fixture.hpp"

namespace {

using corva::kite::Skin;
using corva::kite::SkinMiss;
using Misses = std::set<std::pair<SkinMiss, std::string>>;

class SkinMissesTest : public skin_test::SkinTest {
 protected:
  // The skin is made in the body, not as a member initializer, because the list path and the
  // images have to be in place first. The listener comes last, so that misses during this setup
  // are not recorded.
  SkinMissesTest() {
    app.add_image("img/logo.png", 4, 4);
    app.add_image("data/gui/flag.png", 4, 4);
    write("resources.xml",
          "<ResourceManifest><Resources id=\"menu\"><Image id=\"logo\" path=\"img/logo.png\"/></Resources>"
          "</ResourceManifest>");
    corva::kite::set_resources_path(folder.file("resources.xml"));
    skin = std::make_unique<Skin>(
        &resources,
        write_document("skin.xml", "<root><e position=\"1; 2\" number=\"3\" flag=\"true\" word=\"sand\"/>"
                                   "<flag path=\"gui/flag.png\"/><gone path=\"gui/gone.png\"/>"
                                   "<fx psi=\"gui/none.psi\"/></root>"),
        "xx", write_document("xx.xml", "<root><title>Coralvane</title></root>"));
    skin->load_resources("menu");
    corva::kite::set_skin_miss_listener([this](SkinMiss kind, const std::string& name) { misses.emplace(kind, name); });
  }
  ~SkinMissesTest() override {
    // The listener holds a pointer to this fixture and must be gone before the recorded misses are
    // destroyed.
    corva::kite::set_skin_miss_listener(nullptr);
    corva::kite::set_resources_path("properties/resources.xml");
  }

  std::unique_ptr<Skin> skin;
  // Being a set, it ignores the order of the reports and merges repeated ones.
  Misses misses;
};

TEST_F(SkinMissesTest, ValuesTextsResourcesAndFilesThatArePresentReportNothing) {
  // The document writes the pair as "1; 2", so a semicolon is accepted between the numbers.
  EXPECT_EQ(skin->position("root/e"), (corva::math::Point2<int>(1, 2)));
  EXPECT_EQ(skin->float_value("root/e", "number"), 3);
  EXPECT_TRUE(skin->bool_value("root/e", "flag", false));
  EXPECT_EQ(skin->value("root/e", "word", "x"), "sand");
  EXPECT_EQ(skin->text("root/title"), L"Coralvane");
  EXPECT_NE(skin->find_image("logo"), nullptr);
  EXPECT_NE(skin->node_image("root/flag"), nullptr);
  EXPECT_TRUE(misses.empty());
}

TEST_F(SkinMissesTest, EveryAbsentValueTextResourceAndFileIsReported) {
  // The getters fall back to a default and still report the full key, including the attribute they
  // looked for.
  skin->position("root/absent");
  skin->dimensions("root/absent");
  skin->color("root/absent");
  skin->float_value_or("root/e", "speed", 5);
  skin->bool_value("root/e", "loop", true);
  skin->value("root/e", "caption", "default");
  // A missing text is answered with its own path, so the gap is visible on screen.
  EXPECT_EQ(skin->text("root/subtitle"), L"root/subtitle");
  // Of these three calls the first alone is a miss: it brings an empty text and the document has
  // none either. The second brings a text, and for the third the document supplies "Coralvane".
  skin->set_text("root/placeholder", L"");
  skin->set_text("root/written", L"Sand");
  skin->set_text("root/title", L"");
  EXPECT_EQ(skin->find_image("banner"), nullptr);
  EXPECT_EQ(skin->find_font("title-font"), nullptr);
  // This node resolves to "data/gui/gone.png", the path asked for directly on the next line, so
  // both requests share one entry below.
  EXPECT_EQ(skin->node_image("root/gone"), nullptr);
  EXPECT_EQ(skin->get_image("data/gui/gone.png"), nullptr) << "a remembered failure is reported again";
  EXPECT_EQ(skin->load_font_file("data/fonts/none"), nullptr);
  // The first node names a particle file that does not exist, which is a file miss. The second has
  // no psi attribute at all, which is a value miss.
  skin->particle_settings("root/fx");
  skin->particle_settings("root/e");
  // The whole set is compared, so a surplus report fails the test as surely as a lacking one. File
  // misses carry the path with the data root but without the language folder.
  EXPECT_EQ(misses, (Misses{{SkinMiss::value, "root/absent/@position"},
                            {SkinMiss::value, "root/absent/@dimensions"},
                            {SkinMiss::value, "root/absent/@color"},
                            {SkinMiss::value, "root/e/@speed"},
                            {SkinMiss::value, "root/e/@loop"},
                            {SkinMiss::value, "root/e/@caption"},
                            {SkinMiss::value, "root/e/@psi"},
                            {SkinMiss::text, "root/subtitle"},
                            {SkinMiss::text, "root/placeholder"},
                            {SkinMiss::resource, "banner"},
                            {SkinMiss::resource, "title-font"},
                            {SkinMiss::file, "data/gui/gone.png"},
                            {SkinMiss::file, "data/fonts/none"},
                            {SkinMiss::file, "data/gui/none.psi"}}));
}

TEST_F(SkinMissesTest, ExistenceChecksAndEditedValuesReportNothing) {
  // These calls take absence as a normal answer and return false for it, so callers can probe
  // without filling the listener's record.
  std::string text;
  EXPECT_FALSE(skin->try_value("root/e", "caption", text));
  EXPECT_FALSE(skin->attribute_exist("root/e", "speed"));
  EXPECT_FALSE(skin->value_exist("root/absent/@position"));
  EXPECT_FALSE(skin->has_text("root/subtitle"));

  // The group is created just when the language manager does not have it yet. The document has no
  // such element, so the 7 can come from the added property alone, and the default 1 is not used.
  corva::properties::Properties* group = lang().find_properties("root/edited");
  if (group == nullptr) group = lang().create_properties("root/edited");
  group->add_property(std::make_shared<corva::properties::Property>("speed", "7"));
  EXPECT_EQ(skin->float_value_or("root/edited", "speed", 1), 7) << "the editor's value stands for the document's";
  EXPECT_TRUE(misses.empty());
}

}  // namespace

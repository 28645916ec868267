// What the tutorial reads of the skins: the balloons' tuning (a spring that
// settles, a fall that starts on the screen), the generated frame, arrows,
// trail and chime, and for every hint
// a text, a size for it and an event that closes it; the hints of the first
// levels are all there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/TutorialCloseEventId.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/Node.hpp"

namespace {

namespace fs = std::filesystem;
namespace core = corva::tidewell::core;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string tutorial = "root/tutorial";
const std::string actions = tutorial + "/actions";

// The path is taken relative to the generated "data" folder and must already carry its file
// extension. Only existence is checked, so a damaged file would still pass.
bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

class TutorialContent : public ::testing::Test {
 protected:
  // The hints as the tutorial manager finds them.
  std::set<std::string> Hints() const {
    // Each child element's name under the actions node is a hint's id, so a repeated name counts
    // once. If the node is not found the set stays empty, which the callers' checks report as a
    // failure.
    std::set<std::string> ids;
    const corva::kite::xml::Document document(content_folder + "/xml/properties.xml");
    if (const corva::kite::xml::NodePtr node = document.find_node(actions))
      for (const corva::kite::xml::NodePtr& child : node->children) ids.insert(child->name);
    return ids;
  }

  // Numbers, sizes, file paths and hint events are read from common; layout serves only for the
  // description's font, and language only for the hints' labels.
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin layout{nullptr, content_folder + "/xml-en/properties_en.xml", "en", "", false};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// A balloon that never settles would keep its hint open until a time bound.
TEST_F(TutorialContent, TheBalloonsSpringSettlesAndItsFilesAreGenerated) {
  for (const char* name : {"accel_k", "inertia_k", "selection_box_speed", "start_position_y"})
    EXPECT_NO_THROW(common.float_variator(tutorial, name)) << name;
  // Both bounds are strict: an accel_k of 0 fails, and so does an inertia_k of exactly 1, while
  // 0.9 passes.
  EXPECT_GT(common.float_variator(tutorial, "accel_k"), 0.0f);
  EXPECT_LT(common.float_variator(tutorial, "inertia_k"), 1.0f);
  EXPECT_GE(common.float_variator(tutorial, "start_position_y"), 0.0f) << "the fall starts on the screen";
  for (const char* arrow : {"path", "up_path"})
    EXPECT_TRUE(generated(common.raw_value(tutorial + "/animation", arrow, ""))) << arrow;
  EXPECT_TRUE(generated("Gui/Tutorial/balloon.png"));
  EXPECT_TRUE(generated(common.raw_value("root/particles/tutorial-input-area", "psi", "")));
  // The skin names this sound without an extension, so ".wav" is added here; the arrows and the
  // particle file above must carry theirs in the skin.
  EXPECT_TRUE(generated(common.raw_value("root/game/sounds/tutorial-activated", "path", "") + ".wav"));
  for (const char* delay : {"/customer-appeared", "/customer-with-bonus-appeared"})
    EXPECT_GE(common.float_variator(tutorial + "/controller" + delay, "delay"), 0.0f) << delay;
  EXPECT_TRUE(layout.attribute_exist(tutorial + "/balloon-content/description/font", "id"));
}

TEST_F(TutorialContent, EveryHintHasATextASizeAndAnEventThatClosesIt) {
  const std::set<std::string> hints = Hints();
  ASSERT_FALSE(hints.empty());
  for (const std::string& id : hints) {
    // The same path, such as root/tutorial/actions/trash-appeared, is looked up in both the common
    // and the language skin, so renaming a hint means changing both documents.
    const std::string path = actions + "/" + id;
    EXPECT_TRUE(language.has_text_attribute(path, "label")) << id;
    const auto size = common.dimensions(path + "/balloon/content");
    EXPECT_TRUE(size.width > 0 && size.height > 0) << id;
    const std::string event = common.raw_value(path + "/close-event", "id", "");
    core::TutorialCloseEventId kind{};
    // An unknown event name ends the whole test here, because the checks below need a valid kind;
    // the other checks in the loop report the hint and go on.
    ASSERT_NO_THROW(kind = core::tutorial_close_event_type_of(event)) << id;
    EXPECT_NE(kind, core::close_event_screen_changed) << id << ": the manager does not load such a hint";
    if (kind == core::close_event_lifetime) {
      // A missing lifetime reads as "0" and fails the strict comparison, so a hint closed by time
      // has to state a positive one.
      EXPECT_GT(std::stof(common.raw_value(path + "/close-event", "lifetime", "0")), 0.0f) << id;
    }
    // The condition is optional. When given, it must be the id of a hint in the same set, so
    // removing a hint also breaks those that wait for it.
    const std::string condition = common.raw_value(path + "/open-condition", "action_complete", "");
    EXPECT_TRUE(condition.empty() || hints.contains(condition)) << id;
  }
}

// The ids are written out, so a hint renamed or dropped in properties.xml fails here by name;
// further hints may be added freely.
TEST_F(TutorialContent, TheFirstLevelsLeadThroughSeatingServingTheLitterAndTheMoney) {
  const std::set<std::string> hints = Hints();
  for (const char* id :
       {"walking-customer-appeared", "seller-welcome-complete", "customer-request-cream", "building-items-appeared",
        "seller-take-building-item", "customer-left-lounge", "trash-appeared", "seller-take-trash",
        "walking-customer-has-bonus", "bonus-inc-money-activated", "bonus-seller-speed-activated",
        "bonus-shark-dont-scare-activated", "bonus-rise-mood-activated", "bonus-freeze-mood-activated",
        "bonus-disable-trash-activated", "shark-dived"})
    EXPECT_TRUE(hints.contains(id)) << id;
}

}  // namespace

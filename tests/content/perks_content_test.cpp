// What the perks card reads of the skins: a place on the card for every
// perk each beach offers, a tooltip and pictures for every perk kind, and
// the numbers and files without which the card cannot be built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/PerkKind.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
namespace core = corva::tidewell::core;

const std::string content_folder = CORAL_CONTENT_DIR;
const std::string slider_view = "root/perk-slider-view";
const std::string button_view = "root/perk-button-view";

// Takes a path relative to the generated data folder and looks for exactly that name, so the
// extension must be part of it.
bool generated(const std::string& path) { return fs::exists(fs::path(GENERATED_CONTENT_DIR) / "data" / path); }

// Rests on the order of the enumeration: kinds up to and including perk_shark_cycles are sliders
// and the later ones are buttons. Where a new kind is inserted decides which view, tooltip and
// pictures the tests ask of it.
bool is_slider(core::PerkKind kind) { return kind <= core::perk_shark_cycles; }

// Replaces every occurrence in its own copy of the text. The search resumes behind the inserted
// value, so a value that contains the variable isn't expanded again. The variable must not be
// empty, as an empty one is found everywhere.
std::string with(std::string text, const std::string& variable, const std::string& value) {
  for (auto at = text.find(variable); at != std::string::npos; at = text.find(variable, at + value.size()))
    text.replace(at, variable.size(), value);
  return text;
}

// Each test gets both skins afresh. Places, numbers and picture paths come from the common one,
// tooltip texts from the English one.
class PerksContent : public ::testing::Test {
 protected:
  corva::kite::Skin common{nullptr, content_folder + "/xml/properties.xml", "en", "", true};
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// The comparison works both ways: an offered perk without a place fails, and so does a place for a
// perk the beach doesn't offer.
TEST_F(PerksContent, EveryOfferedPerkHasItsPlaceOnTheCard) {
  for (const char* beach : {"driftwood-cove", "lantern-bay"}) {
    const std::string document = test_support::read_file(content_folder + "/xml/beaches/" + beach + ".xml");
    // A document without this section makes substr throw, which fails the test rather than passing
    // for a beach with no perks.
    const std::string perks = document.substr(document.find("<perks>"));
    for (int value = 0; value < core::perk_kind_count; ++value) {
      const std::string name = core::name_of(static_cast<core::PerkKind>(value));
      // A name that isn't found gives npos, the largest value, so it compares as not offered, as
      // does one found after the closing tag. The space after the name keeps a longer name with
      // the same beginning from matching, and means that the element must carry an attribute.
      const bool offered = perks.find("<" + name + " ") < perks.find("</perks>");
      EXPECT_EQ(common.attribute_exist("root/perks-screen/perks/" + std::string(beach) + "/" + name, "position"),
                offered)
          << beach << " " << name;
    }
  }
}

// The skins hold path patterns, read once and filled in for each kind. A slider needs two
// pictures, a button four, one for each pairing of checked or not with enabled or not.
TEST_F(PerksContent, EveryPerkKindHasItsTooltipAndPictures) {
  const std::string icon_normal = common.raw_value(slider_view + "/icon-button", "normal_path", "");
  const std::string icon_disabled = common.raw_value(slider_view + "/icon-button", "disabled_path", "");
  const std::string switch_states = common.raw_value(button_view + "/check-button", "path", "");
  for (int value = 0; value < core::perk_kind_count; ++value) {
    const auto kind = static_cast<core::PerkKind>(value);
    const std::string name = core::name_of(kind);
    EXPECT_TRUE(language.has_text((is_slider(kind) ? slider_view : button_view) + "/" + name)) << name;
    if (is_slider(kind)) {
      EXPECT_TRUE(generated(with(icon_normal, "%perk-kind%", name))) << name;
      EXPECT_TRUE(generated(with(icon_disabled, "%perk-kind%", name))) << name;
      continue;
    }
    // The kind and the state are filled in one after the other, the inner call's result being the
    // pattern for the outer one.
    for (const char* state : {"normal-normal", "normal-disabled", "checked-normal", "checked-disabled"})
      EXPECT_TRUE(generated(with(with(switch_states, "%perk-kind%", name), "%state%", state))) << name << " " << state;
  }
}

// A missing number raises when the card is built.
TEST_F(PerksContent, TheViewsNumbersReadAndTheirFilesAreGenerated) {
  for (const std::string& view : {slider_view, button_view})
    for (const char* name : {"button_active_alpha", "button_normal_scale", "button_selected_scale"})
      EXPECT_NO_THROW(common.float_variator(view, name)) << view << " " << name;
  for (const std::string& button : {slider_view + "/button-plus", button_view + "/price-button"})
    for (const char* file : {"normal_path", "disabled_path"})
      EXPECT_TRUE(generated(common.raw_value(button, file, ""))) << button << " " << file;
  EXPECT_TRUE(generated(common.raw_value(slider_view + "/progress", "path", "")));
  // This path is written without its extension, unlike those above, so it is added before the
  // lookup.
  EXPECT_TRUE(generated(common.raw_value("root/perks-screen/experience-background", "path", "") + ".png"));
}

}  // namespace

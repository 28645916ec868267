// The GUI utilities: sound cues from the common skin, tooltips, position
// holders, check-button state names and the small conversions.
#include "gui/common/gui_utils.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/screens/BasicSpot.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "corva/kite/screens/ToolkitHost.hpp"
#include "engine/KiteAppBase.hpp"
#include "gui/common/CheckButtonState.hpp"
#include "gui/common/sound_cues.hpp"
#include "props/registry_fixture.hpp"
#include "support/QuietSoundManager.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace gui = corva::tidewell::gui;
using Point = corva::math::Point2<int>;

// A common skin of attribute values written by the test; the host records
// the sounds it is asked to play.
class ValueSkin : public corva::kite::ToolkitSkin {
 public:
  // Values sit in one flat map under "path/@attribute", the same spelling set_cue() writes. An
  // attribute nobody wrote returns false and leaves out untouched, so a missing node differs from
  // one whose value is empty.
  bool try_value(const std::string& path, const std::string& attribute, std::string& out) override {
    const auto found = values.find(path + "/@" + attribute);
    if (found == values.end()) return false;
    out = found->second;
    return true;
  }
  std::map<std::string, std::string> values;
};

class SoundHost : public corva::kite::ToolkitHost {
 public:
  corva::kite::ToolkitSkin& skin() override { return empty; }
  corva::kite::ToolkitSkin& properties_skin() override { return common; }
  corva::math::Dimensions2<int> screen_size() override { return {1024, 768}; }
  // The fixed 7 lets a test tell a result handed back from the host from the 0 that means nothing
  // was played. The flags are added to the traced name, looping before reload, so one string
  // comparison checks all three arguments.
  int play_sound(const std::string& name, bool looping, bool load) override {
    played.push_back(name + (looping ? " looping" : "") + (load ? " reload" : ""));
    return 7;
  }

  corva::kite::ToolkitSkin empty;
  ValueSkin common;
  std::vector<std::string> played;
};

// Remembers the names the sound loader asks the engine for; loads nothing.
class NameRecordingSounds : public test_support::QuietSoundManager {
 public:
  // Keeps a reference, so the vector has to outlive this object. The test declares it before the
  // app that owns the sound manager.
  explicit NameRecordingSounds(std::vector<std::string>& names) : names_(names) {}
  int LoadSound(const std::string& name) override {
    names_.push_back(name);
    // A negative id reports a failed load, which is why play_sound_set() returns 0 in the test
    // although the names were asked for.
    return -1;
  }

 private:
  std::vector<std::string>& names_;
};

class SoundCues : public ::testing::Test {
 protected:
  SoundCues() { corva::kite::set_toolkit_host(&host); }
  ~SoundCues() override {
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while host still exists. The data root is global too and is put back for the tests that
    // follow.
    corva::kite::set_toolkit_host(nullptr);
    corva::kite::set_data_root(previous_root);
  }

  void set_cue(const std::string& cue, const std::string& path) {
    host.common.values["root/game/sounds/" + cue + "/@path"] = path;
  }

  SoundHost host;
  // Read while the fixture is being constructed, before a test body can call set_data_root().
  const std::string previous_root = corva::kite::data_root();
};

TEST_F(SoundCues, ACuePlaysTheFileOfItsNodeUnderTheDataRootWithTheParametersAppliedToThePathAlone) {
  // The root holds "%state%" itself, so replacing parameters in the joined name instead of in the
  // path alone would show up. With "loud" the path becomes sounds/scared_loud while the root in
  // front of it keeps its placeholder.
  corva::kite::set_data_root("data/%state%/");
  set_cue("building-bought", "sounds/bought");
  set_cue("customer-scared/boy", "sounds/scared_%state%");

  EXPECT_EQ(gui::play_sound("building-bought"), 7);
  EXPECT_EQ(gui::play_sound("building-bought", true, true), 7);
  gui::TextParams params;
  EXPECT_EQ(gui::play_sound_with_params("customer-scared/boy", gui::set_text_param(params, "%state%", "loud")), 7);

  EXPECT_EQ(host.played, (std::vector<std::string>{"data/%state%/sounds/bought", "data/%state%/sounds/bought looping reload",
                                                   "data/%state%/sounds/scared_loud"}));
}

TEST_F(SoundCues, ACueWithoutAFilePlaysNothing) {
  // An empty path and a node that does not exist are separate cases in the skin, one found and one
  // not, and both must end in 0 without reaching the host.
  set_cue("hint-charged", "");
  EXPECT_EQ(gui::play_sound("hint-charged"), 0);
  EXPECT_EQ(gui::play_sound("no-such-cue"), 0);
  EXPECT_EQ(gui::play_sound_set("no-such-cue"), 0);
  EXPECT_TRUE(host.played.empty());
}

TEST_F(SoundCues, ASoundSetPlaysOneOfTheNumberedVariantsOrElseTheFileItself) {
  test_support::TempFolder folder;
  // Root and path are joined without a separator, so the root needs its own trailing slash. The
  // folder is real because the variants are recognised by their files: chain has _0 and _1 on
  // disk, enter-boy has none.
  corva::kite::set_data_root(folder.path() + "/");
  test_support::write_file(folder.file("sounds/chain_0.wav"), "RIFF");
  test_support::write_file(folder.file("sounds/chain_1.wav"), "RIFF");
  set_cue("click-chain", "sounds/chain");
  set_cue("customer-enter-beach/boy", "sounds/enter-boy");
  std::vector<std::string> asked;
  Kite::KiteAppBase app;
  app.soundManager = std::make_unique<NameRecordingSounds>(asked);

  EXPECT_EQ(gui::play_sound_set("click-chain"), 0);  // the engine loads nothing here
  EXPECT_EQ(gui::play_sound_set("customer-enter-beach/boy"), 0);

  // Reading front() or back() of an empty vector is undefined, so the test stops here if too few
  // names arrived. The exact number of requests is left open.
  ASSERT_GE(asked.size(), 2u);
  // Seven characters is the length of "chain_0", which cuts off the folder in front. Either
  // variant may be picked, so both are accepted.
  const std::string variant = asked.front().substr(asked.front().size() - 7);
  EXPECT_TRUE(variant == "chain_0" || variant == "chain_1") << asked.front();
  EXPECT_NE(asked.back().find("enter-boy"), std::string::npos) << asked.back();
  // Sets go to the engine's sound manager, unlike play_sound(), which goes through the toolkit
  // host.
  EXPECT_TRUE(host.played.empty());
}

TEST(Tooltips, ATextTooltipOfTheSkinNodeReplacesTheControlsEarlierOne) {
  corva::kite::Control control;
  gui::create_tooltip(control, L"first");
  gui::create_tooltip(control, L"Buy the umbrella");
  // The cast gives null both for a missing tooltip and for one of another type, so the assertion
  // after it covers both before text() is read.
  const auto tooltip = std::dynamic_pointer_cast<corva::kite::TextTooltip>(control.tooltip());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->text(), L"Buy the umbrella");
}

class PositionHolders : public props_test::RegistryFixture {
 protected:
  void edit(const std::string& group, const std::string& text) {
    common().find_properties(group)->find_property("position")->set_value(text);
  }
};

TEST_F(PositionHolders, TheControlFollowsItsPositionPropertyAndIgnoresATextWithoutTwoIntegers) {
  corva::kite::Control control;
  control.set_position({3, 4});
  // Creating the holder leaves the control at its own (3, 4). Only a later edit of the property
  // moves it, and "10", having one integer, leaves the last good point (30, 40) in place.
  const auto holder =
      gui::create_control_position_holder(control, "root/options/ok", corva::kite::common_property_manager_id);
  EXPECT_EQ(control.position(), Point(3, 4));
  edit("root/options/ok", "30; 40");
  EXPECT_EQ(control.position(), Point(30, 40));
  edit("root/options/ok", "10");
  EXPECT_EQ(control.position(), Point(30, 40));
}

TEST_F(PositionHolders, TheSpotStartsAtTheStoredPointAndFollowsItsEdits) {
  corva::kite::BasicSpot spot;
  spot.set_position({9, 9});
  spot.set_dimensions({40, 20});
  // Unlike the control in the test above, the spot gives up its own (9, 9) as soon as the holder
  // is created.
  const auto holder =
      gui::create_spot_position_holder(spot, {100, 0}, "root/campaign/marker", corva::kite::lang_property_manager_id);
  EXPECT_EQ(spot.position(), Point(0, 0));
  lang().find_properties("root/campaign/marker")->find_property("position")->set_value("5; 6");
  EXPECT_EQ(spot.position(), Point(5, 6));
  lang().find_properties("root/campaign/marker")->find_property("position")->set_value("7");
  EXPECT_EQ(spot.position(), Point(5, 6));
}

TEST(CheckButtonStates, DisabledWinsAndActiveCountsOnlyWhileInteractive) {
  struct Case {
    gui::CheckButtonState state;
    const char* name;
  };
  // The states are filled by position: disabled, selected, interactive, active. Reordering the
  // members of CheckButtonState would silently change what these rows mean. In the third row
  // active is set without interactive, so the name stays plain "normal".
  const Case cases[] = {
      {{}, "normal"},
      {{true, true, true, true}, "disabled"},
      {{false, false, false, true}, "normal"},
      {{false, true, false, true}, "selected"},
      {{false, false, true, false}, "normal-interactive"},
      {{false, false, true, true}, "normal-active"},
      {{false, true, true, false}, "selected-interactive"},
      {{false, true, true, true}, "selected-active"},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::check_button_state_name(c.state), c.name) << c.name;
}

TEST(Conversions, MinutesAndSecondsWrapAtAnHourAndPixelsUnpackToByteValues) {
  // 3,725,000 ms is 62 minutes 5 seconds, and 62 modulo 60 gives "02:05". Parts of a second are
  // cut off, not rounded, so 59,999 stays at 59. The largest 64-bit value checks that nothing is
  // narrowed before the division.
  EXPECT_EQ(gui::format_minutes_seconds(3'725'000), "02:05");
  EXPECT_EQ(gui::format_minutes_seconds(0), "00:00");
  EXPECT_EQ(gui::format_minutes_seconds(59'999), "00:59");
  EXPECT_EQ(gui::format_minutes_seconds(3'600'000), "00:00");
  EXPECT_EQ(gui::format_minutes_seconds(0xFFFF'FFFF'FFFF'FFFFull), "25:51");
  // The bytes come out from the highest down, 0x80, 0xFF, 0x10, 0x02, as floats from 0 to 255 and
  // not scaled to 1.
  EXPECT_EQ(gui::unpack_argb(0x80FF1002u), (std::array<float, 4>{128, 255, 16, 2}));
}

}  // namespace

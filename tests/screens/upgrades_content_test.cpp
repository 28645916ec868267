// The packed content holds everything the upgrades screen reads, on both
// beaches: the screen is shown after each day that leads to a purchase, the
// pointer passes over every control of both tabs (the previews of every
// offer and look), and an offer of each tab is bought, while the skins and
// the sound loader tell every value, text, resource and file they could not
// give.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "corva/kite/sound/sound_loader.hpp"
#include "engine/Widget.hpp"
#include "gui/controls/BuildingUpgradeButton.hpp"
#include "gui/controls/DecorUpgradeButton.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "screens/upgrades_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
using corva::kite::SkinMiss;

// What the screen may leave out, each with its reason; whole-name patterns.
const std::pair<SkinMiss, const char*> allowed_misses[] = {
    // The beach is the screen's background: it has no picture of its own.
    {SkinMiss::value, "root/upgrades/backgroundA3D-image/@path"},
    {SkinMiss::resource, "root/upgrades/background"},
    // Plain rectangular buttons take clicks without a mask.
    {SkinMiss::resource, "(root/[a-z0-9/-]+)?/input_mask"},
    // Plain-case tuning every control and text reads with a default.
    {SkinMiss::value, "root/[a-z0-9/.-]+/@(multi_instances|chars_per_time|time_appear)"},
    {SkinMiss::value, "root/[a-z0-9/.-]+/@(align|rect_alignment_hor|rect_alignment_ver)"},
    // A tooltip is made with the skin's default text and given its own at once.
    {SkinMiss::text, "root/tooltip/text"},
    // The prices are set by the buttons: their skin nodes hold no text.
    {SkinMiss::text, "root/upgrades/(buildings|decors)-buttons/price"},
    // Animations are looked for in the language's data folder first; the
    // common folder holds them all.
    {SkinMiss::file, "data-en/.+[.]a3d"},
    // The level's pictures the loader preloads once a player logs in.
    {SkinMiss::file, "data/Gui/(Items|Obstacles)/[a-z-]+"},
};

bool Allowed(SkinMiss kind, const std::string& name) {
  for (const auto& [allowed_kind, pattern] : allowed_misses)
    if (allowed_kind == kind && std::regex_match(name, std::regex(pattern))) return true;
  return false;
}

class UpgradesContent : public UpgradesScreenFixture {
 protected:
  void SetUp() override {
    corva::kite::set_skin_miss_listener([this](SkinMiss kind, const std::string& name) {
      const std::lock_guard<std::mutex> lock(misses_lock);
      if (!Allowed(kind, name)) misses.emplace(static_cast<int>(kind), name);
    });
    corva::kite::set_sound_miss_listener([this](const std::string& name) {
      const std::lock_guard<std::mutex> lock(misses_lock);
      misses.emplace(static_cast<int>(SkinMiss::file), name);
    });
    UpgradesScreenFixture::SetUp();
  }
  void TearDown() override {
    corva::kite::set_skin_miss_listener(nullptr);
    corva::kite::set_sound_miss_listener(nullptr);
  }

  // The screen after the first days of the beach, hovered all over on both
  // tabs, with one offer of each tab bought.
  void Visit(const std::string& beach, unsigned passed) {
    PassLevels(beach, passed);
    SetMoney(100000);
    Show();
    gui::UpgradesScreen::Impl& impl = screen->impl();
    for (corva::kite::BasicRadioButton* tab : {impl.buildings_tab.get(), impl.decors_tab.get()}) {
      if (!tab->is_visible()) continue;
      ClickOn(*tab);
      HoverEveryControl(screen->control().widget());
      RunFor(40, true);
      // The first offer can always be bought with this money.
      if (!impl.building_buttons.empty()) ClickOn(*impl.building_buttons.begin()->second);
      if (!impl.decor_buttons.empty()) ClickOn(*impl.decor_buttons.begin()->second);
      RunFor(200, true);
    }
    screens().pop_screen();
    ASSERT_TRUE(RunUntil([&] { return !screens().contains(*screen); }, 1000)) << beach;
  }

  void HoverEveryControl(const Kite::Widget& widget) {
    for (const Kite::Widget* child : widget.children) {
      const auto* control = corva::kite::Control::control_of_widget(const_cast<Kite::Widget*>(child));
      if (control != nullptr && control->is_visible()) {
        const auto at = control->absolute_position();
        const auto size = control->dimensions();
        MoveMouse(at.x + size.width / 2, at.y + size.height / 2);
        Tick();
        DrawFrame();
      }
      HoverEveryControl(*child);
    }
  }

  std::string Misses() const {
    std::ostringstream out;
    for (const auto& [kind, name] : misses) out << kind << " " << name << "\n";
    return out.str();
  }

  std::mutex misses_lock;
  std::set<std::pair<int, std::string>> misses;
};

TEST_F(UpgradesContent, TheScreenFindsEverythingItReadsOnBothBeaches) {
  Visit("driftwood-cove", 1);
  Visit("driftwood-cove", 3);
  Visit("driftwood-cove", 4);
  Visit("lantern-bay", 2);
  Visit("lantern-bay", 3);
  EXPECT_EQ(Misses(), "");
}

}  // namespace
}  // namespace screens_test

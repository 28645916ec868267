#pragma once

// Frames drawn and presented as the main loop does, and the packed game
// started on the software display or on the 3-D path, as the test's
// parameter says, for tests that hold both paths to the same frames
// or the same play. Run each path in a process of its own (as ctest does):
// the user's settings of one start carry over to the next in a process.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Session.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "platform/window_messages.hpp"
#include "screens/support/screens_test_support.hpp"

namespace screens_test {

enum class Display { software, direct3d };

inline const char* NameOf(Display display) { return display == Display::software ? "Software" : "Direct3D"; }
inline void PrintTo(Display display, std::ostream* out) { *out << NameOf(display); }
inline std::string DisplayName(const ::testing::TestParamInfo<Display>& info) { return NameOf(info.param); }

// The game's frames as the main loop makes them: an update, then the frame
// drawn and presented.
class PresentedFramesTest : public GameTest {
 protected:
  // One update of the game's step, then the frame drawn and presented.
  void Frame() {
    app->UpdateAfter(20);
    PresentFrame();
  }
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
};

class BothPathsTest : public PresentedFramesTest, public ::testing::WithParamInterface<Display> {
 protected:
  void SetUp() override {
    UsePackedGame();
    // A frame of the 3-D path costs a tenth of a second: the screens'
    // fade-ins end at their first drawn frame, and the change from the
    // loading screen to the menu plays no transition, so that each test
    // draws only the frames that lead to its pictures.
    Configure("screen", "show_logo=\"false\" fader_speed=\"1000\"");
    Configure("debug", "threads_enabled=\"false\"");
    ConfigureUser("screen", std::string("full_screen=\"false\" acceleration_3d=\"") +
                                (GetParam() == Display::direct3d ? "true" : "false") + "\"");
    ConfigureMore();
    Start();
    ASSERT_EQ(app->Is3DAccelerated(), GetParam() == Display::direct3d);
    ASSERT_NE(screens().change_effect(), nullptr) << "the packed game has its screen change";
    screens().change_effect()->set_enabled(false);
  }

  // A test's own settings over the fixture's, before the start.
  virtual void ConfigureMore() {}

  bool Software() const { return GetParam() == Display::software; }

  // A fresh player, Marina, named on the first start's new-player screen:
  // false when she never gets logged in.
  bool NameNewPlayer() {
    if (!FramesUntil([this] { return top<corva::tidewell::gui::NewPlayerScreen>() != nullptr; }, 400)) return false;
    for (wchar_t c : std::wstring(L"Marina")) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c), 1);
    Key(platform::VK_RETURN);
    const corva::tidewell::core::Session& session = screens().session_controller()->session();
    return FramesUntil([&] { return session.has_current_profile(); }, 100);
  }

  // A fresh player, Marina, opens a level of the beach, the levels before it
  // passed: the level's game screen with its task card over it (every level
  // but the campaign's very first has one, on the frame after the level's
  // start); false when it never gets there.
  bool OpenLevelOf(const std::string& beach, unsigned index) {
    return NameNewPlayer() && OpenLevelOfLoggedIn(beach, index);
  }

  // What the player owns on a beach besides what the beach gives, set once
  // the beach has been started afresh.
  using Furnishing = std::function<void(corva::tidewell::core::CampaignPlayer&)>;

  // The upgrade of that rank (0 the first) of every kind of building the
  // beach offers it for.
  Furnishing BuildingsOfRank(const std::string& beach, unsigned rank) const {
    return [this, beach, rank](corva::tidewell::core::CampaignPlayer& player) {
      const corva::tidewell::core::BuildingsUpgrades& upgrades = BuildingsUpgradesOf(beach);
      for (auto kind = corva::tidewell::logic::BuildingKind(0); kind != corva::tidewell::logic::building_kind_count;
           corva::increment_enum(kind))
        if (upgrades.count(kind) > rank) player.add_building_upgrade(beach, upgrades.building_upgrade(kind, rank));
    };
  }

  // How many ranks of upgrades the beach offers for its most upgraded kind.
  unsigned BuildingRanks(const std::string& beach) const {
    const corva::tidewell::core::BuildingsUpgrades& upgrades = BuildingsUpgradesOf(beach);
    unsigned ranks = 0;
    for (auto kind = corva::tidewell::logic::BuildingKind(0); kind != corva::tidewell::logic::building_kind_count;
         corva::increment_enum(kind))
      ranks = std::max(ranks, upgrades.count(kind));
    return ranks;
  }

  const corva::tidewell::core::BuildingsUpgrades& BuildingsUpgradesOf(const std::string& beach) const {
    return screens().session_controller()->session().beach(beach)->buildings_upgrades();
  }

  // The logged-in player opens a level of the beach, as OpenLevelOf. A level
  // still being played is left first, its earnings given back, as the break
  // menu's exit leaves it.
  bool OpenLevelOfLoggedIn(const std::string& beach, unsigned index, const Furnishing& furnish = {}) {
    namespace core = corva::tidewell::core;
    using namespace corva::tidewell::gui;
    core::Session& session = screens().session_controller()->session();
    const auto profile = session.current_profile();
    if (profile->is_transaction_opened()) profile->rollback_transaction();
    const auto player = profile->find_property<core::CampaignPlayer>();
    session.start_beach(beach);
    if (furnish) furnish(*player);
    for (unsigned i = 0; i < index; ++i)
      player->set_level_state(beach, session.level(beach, i).level_id(), core::level_state_passed);
    player->set_level_state(beach, session.level(beach, index).level_id(), core::level_state_open);
    session.set_current_beach(beach);
    screens().session_controller()->change_screen(create_game_screen(screens()));
    return session.is_first_level() || FramesUntil([this] { return top<LevelTaskScreen>() != nullptr; }, 400);
  }

  // A fresh player, Marina, plays a level of the beach, the levels before it
  // passed: the level's game screen once it has started and its task card
  // (every level but the campaign's very first has one) is closed; null when
  // it never gets there.
  corva::tidewell::gui::GameScreen* PlayLevelOf(const std::string& beach, unsigned index) {
    return NameNewPlayer() ? StartLevelOf(beach, index) : nullptr;
  }

  // The logged-in player plays a level of the beach, the levels before it
  // passed, as PlayLevelOf.
  corva::tidewell::gui::GameScreen* StartLevelOf(const std::string& beach, unsigned index,
                                                 const Furnishing& furnish = {}) {
    using namespace corva::tidewell::gui;
    if (!OpenLevelOfLoggedIn(beach, index, furnish)) return nullptr;
    // The card takes keys once it has faded in.
    if (top<LevelTaskScreen>() != nullptr) {
      Frame();
      Frame();
      Key(platform::VK_ESCAPE);
    }
    GameScreen* level = nullptr;
    const auto started = [&] {
      level = top<GameScreen>();
      return top<LevelTaskScreen>() == nullptr && level != nullptr && level->is_level_started();
    };
    return FramesUntil(started, 400) ? level : nullptr;
  }

  // The desktop of that level once it has started; null when it never does.
  corva::tidewell::gui::GameDesktop* DesktopOfLevel(const std::string& beach, unsigned index) {
    corva::tidewell::gui::GameScreen* level = PlayLevelOf(beach, index);
    return level ? dynamic_cast<corva::tidewell::gui::GameDesktop*>(level->desktop()) : nullptr;
  }

  // Updates of 20 ms without drawing until done, at most the updates given.
  bool UpdatesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) app->UpdateAfter(20);
    return done();
  }

  // Game time without drawing (a drawn frame of the 3-D path is slow), then
  // one frame drawn and presented.
  void PlayFor(int ms) {
    for (int elapsed = 20; elapsed < ms; elapsed += 20) app->UpdateAfter(20);
    Frame();
  }
};

}  // namespace screens_test

#pragma once

// The packed game's unattended run (AutomaticPlayRun) from a player who
// stands before a level as the campaign brings her there: named on the
// first start, every level before it passed (the beaches before complete),
// with the money for what the upgrades screen buys before the level. The
// run finds her in the main menu and plays on from there.

#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "screens/end_to_end_fixture.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {

class CampaignStandTest : public EndToEndTest {
 protected:
  void StandBefore(const LevelId& level) {
    namespace core = corva::tidewell::core;
    ASSERT_TRUE(NameNewPlayer());
    auto& player = *session().current_profile()->find_property<core::CampaignPlayer>();
    player.set_story_shown();
    player.add_money(100000);
    for (unsigned b = 0; b < session().beaches_size(); ++b) {
      const std::string& beach = session().beach_at(b)->id();
      session().start_beach(beach);
      const unsigned passed = beach == level.beach ? level.index : session().levels_size(beach);
      for (unsigned l = 0; l < passed; ++l)
        player.set_level_state(beach, session().level(beach, l).level_id(), core::level_state_passed);
      if (beach == level.beach) break;
      player.set_beach_state(beach, core::beach_state_complete);
    }
    session().set_current_beach(level.beach);
    session().profiles().save();
  }
};

}  // namespace screens_test

// The sample campaign played unattended as "coralvane -autoplay=campaign"
// plays it: a fresh profile on the packed program folder (threads off, the
// manual clock), the program's own AutomaticPlayRun naming the player and
// passing the screens between levels, the level's automatic player in the
// resort levels, clicks on the finds in the search level, a failed level
// played again (three attempts, then the run gives up and says so). The
// trace is every level's line and, read back from profiles.dat after each
// level's end stored it, the saved campaign after the last level played.
// It is one golden for both display paths, which must give it on every run;
// each path runs in a process of its own.
//
// After an intended change, each path in its own process:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R EndToEndCampaign.*/Software
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R EndToEndCampaign.*/Direct3D
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/DecorsDescriptor.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/app_paths.hpp"
#include "screens/end_to_end_fixture.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {
namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
using corva::tidewell::AutomaticPlayRun;

// Far beyond the whole campaign with every level failed twice: a run that
// stops getting anywhere fails here (game time, in updates of 20 ms).
constexpr int campaign_update_limit = 50 * 60 * 200;

const char* NameOf(core::BeachState state) {
  switch (state) {
    case core::beach_state_open: return "open";
    case core::beach_state_locked: return "locked";
    case core::beach_state_complete: return "complete";
    default: return "none";
  }
}

const char* NameOf(core::LevelState state) {
  switch (state) {
    case core::level_state_open: return "open";
    case core::level_state_passed: return "passed";
    default: return "locked";
  }
}

class EndToEndCampaign : public EndToEndTest {
 protected:
  // The campaign of the run's player as profiles.dat holds it.
  std::string SavedCampaign() const {
    core::Profiles saved(corva::kite::product_path("saves/profiles.dat"));
    const auto profile = saved.find(AutomaticPlayRun::player_name);
    const auto player = profile ? profile->find_property<core::CampaignPlayer>() : nullptr;
    if (!player) return "profiles.dat holds no campaign of the player\n";
    std::ostringstream text;
    text << "money " << player->money() << ", current beach " << player->current_beach() << "\n";
    for (unsigned i = 0; i < session().beaches_size(); ++i) Describe(*player, session().beach_at(i)->id(), text);
    return text.str();
  }

  void Describe(const core::CampaignPlayer& player, const std::string& beach, std::ostream& text) const {
    text << beach << ": " << NameOf(player.beach_state(beach)) << ", progress " << player.campaign_progress_index(beach)
         << ", experience " << player.decor_experience(beach) << "\n";
    for (unsigned i = 0; i < session().levels_size(beach); ++i) {
      const std::string level = session().level(beach, i).level_id();
      text << "  " << level << " " << NameOf(player.level_state(beach, level));
      if (const auto result = std::dynamic_pointer_cast<core::CampaignLevelResult>(player.level_result(beach, level)))
        text << (result->value() == core::level_result_gold_time ? ", gold time" : ", completed");
      text << "\n";
    }
    DescribeUpgrades(player, beach, text);
    text << "  perks:";
    for (auto kind = core::PerkKind(0); kind != core::perk_kind_count; corva::increment_enum(kind))
      if (const float value = player.perk_value(beach, kind); value != 0)
        text << " " << core::name_of(kind) << " " << value;
    text << "\n";
  }

  // The building of each kind with its upgrade's index, and each decor.
  void DescribeUpgrades(const core::CampaignPlayer& player, const std::string& beach, std::ostream& text) const {
    const core::BeachDescriptor& descriptor = *session().beach(beach);
    text << "  buildings:";
    for (auto kind = logic::BuildingKind(0); kind != logic::building_kind_count; corva::increment_enum(kind))
      if (const int index = player.building_upgrade(beach, kind); index >= 0) {
        const auto& upgrade = descriptor.buildings_upgrades().building_upgrade(kind, static_cast<unsigned>(index));
        text << " " << upgrade.building_id() << " (" << index << ")";
      }
    text << "\n  decors:";
    const core::DecorsDescriptor& decors = session().decors_descriptor();
    std::vector<std::string> groups(decors.n_groups());
    groups.resize(decors.group_ids(groups.data(), groups.size()));
    for (const std::string& group : groups)
      if (const int index = player.decor_upgrade(beach, group); index >= 0)
        text << " " << descriptor.decors_upgrades().decor_id(group, static_cast<unsigned>(index));
    text << "\n";
  }
};

std::string GoldenPath() {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/screens/golden/end_to_end_campaign.txt").string();
}

TEST_P(EndToEndCampaign, TheAutomaticPlayGoesThroughTheCampaignFromAFreshProfile) {
  const auto run = MakeRun(corva::tidewell::AutomaticPlayMode::campaign);
  std::string saved;
  std::size_t reported = 0;
  // Each level's end is stored before its card shows: read at its line
  // (the completed campaign is started over afterwards).
  const bool over = Drive(*run, campaign_update_limit, [&] {
    const std::string output = lines.str();
    if (output.find("Automatic play of ", reported) == std::string::npos) return false;
    reported = output.size();
    saved = SavedCampaign();
    return false;
  });
  // A level given up on is in the trace: the golden holds how far the
  // campaign gets.
  const std::string trace = lines.str() + "profiles.dat after the last level:\n" + saved;
  EXPECT_TRUE(over) << "still playing after " << campaign_update_limit << " updates\n" << trace;

  const std::string path = GoldenPath();
  if (test_support::UpdatingGolden()) {
    test_support::write_file(path, trace);
    return;
  }
  EXPECT_EQ(trace, test_support::read_file(path))
      << "differs from " << path << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, EndToEndCampaign, ::testing::Values(Display::software, Display::direct3d),
                         DisplayName);

}  // namespace
}  // namespace screens_test

// A profiles file loaded as the game loads it at start, each profile's
// properties taken as the session takes them at log-in and around a level,
// then the list saved again as the game does when it closes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "fuzz/fuzz_input.hpp"
#include "support/TempFolder.hpp"

namespace {

void use_profile(corva::tidewell::core::Profile& profile) {
  using corva::tidewell::core::CampaignPlayer;
  using corva::tidewell::core::TutorialPlayer;
  if (const auto tutorial = profile.find_property<TutorialPlayer>()) tutorial->complete_action("first");
  if (const auto campaign = profile.find_property<CampaignPlayer>()) {
    campaign->set_current_beach(campaign->current_beach());
    profile.open_transaction();
    profile.find_property<CampaignPlayer>()->add_money(1);
    profile.commit_transaction();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh folder each time: a damaged file is kept aside beside it.
  const test_support::TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  const std::string input(reinterpret_cast<const char*>(data), size);
  test_support::write_file(path, input);
  {
    corva::tidewell::core::Profiles profiles(path);
    for (std::size_t index = 0; index < profiles.size(); ++index) use_profile(*profiles.profile_at(index));
    // A file that was not read whole is kept aside as it was, never lost.
    if (!std::filesystem::exists(path) && test_support::read_file(path + ".bad") != input) std::abort();
  }
  return 0;
}

#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/LevelInfo.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "core/SingleSession.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/app_paths.hpp"
#include "engine/engine_test_support.hpp"
#include "support/LogTail.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "support/TempFolder.hpp"

// Shared by the session suites: a session over a copy of the sample content,
// with the user's data folder in a temporary folder.
namespace session_test {

// Points the product folder (where the session keeps
// "saves/last_logged_profile.dat" and looks for "saves/results.bin") into a
// temporary folder for the rest of the process. The paths are made once per
// process: call this before anything asks for one.
inline void use_temporary_product_folder() {
  static const test_support::TempFolder user_data;
  static const bool set = [] {
    ::setenv("XDG_DATA_HOME", user_data.path().c_str(), 1);
    corva::kite::set_path_postfix("coralvane-session-tests");
    return true;
  }();
  (void)set;
}

// Every configuration value at its default, as with a fresh configuration
// file (other tests of the process may have set keys).
inline void reset_configuration() {
  for (corva::kite::ConfigDocument* config : {&corva::kite::application_config(), &corva::kite::user_config()}) {
    config->sections.clear();
    config->sync_values();
  }
}

// Sets one application configuration value for the rest of the test; the
// next reset_configuration restores the default.
template <class T>
void configure(const std::string& key, const T& value) {
  corva::kite::application_config().set(key, value);
  corva::kite::application_config().sync_values();
}

// Hears what the session tells its state controller.
class StateControllerSpy : public corva::tidewell::core::SessionStateControllerBase {
 public:
  void activate() override {}
  void deactivate() override {}
  void update(float seconds) override { updates.push_back(seconds); }
  void on_level_changed() override { ++level_changes; }
  void on_profile_changed() override { ++profile_changes; }
  void on_game_started() override { ++games_started; }

  std::vector<float> updates;
  int level_changes = 0;
  int profile_changes = 0;
  int games_started = 0;
};

using test_support::LogTail;

// The message of the exception f raises, or "no failure".
template <class F>
std::string failure_of(F f) {
  try {
    f();
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return "no failure";
}

// Runs its callable at construction: orders set-up steps among members.
struct Step {
  template <class F>
  explicit Step(F f) {
    f();
  }
};

// A session over a copy of the sample content (made the current folder, read
// from the disk through an empty archive interface, with a read-only property
// registry), its game data loaded, no profile logged in yet. The profiles
// file lies in the copy; the product folder's "saves" is emptied first.
class SampleSession {
 public:
  // edit_content may change the copied content before the game data loads.
  explicit SampleSession(const std::function<void(const std::string& folder)>& edit_content = {}) {
    if (edit_content) edit_content(folder_.path());
    session.load_game_data();
  }

  std::string profiles_path() const { return folder_.path() + "/saves/profiles.dat"; }
  const std::string& content_folder() const { return folder_.path(); }

  // The current profile's campaign (the working copy while a level runs).
  std::shared_ptr<corva::tidewell::core::CampaignPlayer> campaign() const {
    return session.current_profile()->find_property<corva::tidewell::core::CampaignPlayer>();
  }

  // Sets the states of the beach's first levels, in order.
  void set_level_states(const std::string& beach, const std::vector<corva::tidewell::core::LevelState>& states) {
    for (unsigned i = 0; i < states.size(); ++i)
      campaign()->set_level_state(beach, session.level(beach, i).level_id(), states[i]);
  }

  // A new player, added to the list, logged in.
  std::shared_ptr<corva::tidewell::core::Profile> log_in(const std::string& name) {
    auto profile = std::make_shared<corva::tidewell::core::Profile>(name);
    profiles.add(profile);
    session.set_current_profile(profile);
    return profile;
  }

 private:
  engine_test::ScopedPakInterface paks_;
  engine_test::CurrentFolder folder_;
  Step copy_{[this] { gamedata_test::copy_sample_content(folder_.path()); }};
  gamedata_test::ScopedRegistry registry_;
  Step prepare_{[] {
    reset_configuration();
    use_temporary_product_folder();
    std::filesystem::remove_all(corva::kite::product_path("saves"));
  }};

 public:
  corva::tidewell::core::Profiles profiles{profiles_path()};
  corva::tidewell::core::SingleSession session{profiles};
};

// Names the campaign suites read their expectations with.
using Ids = std::vector<std::string>;
using States = std::vector<corva::tidewell::core::LevelState>;
constexpr auto open = corva::tidewell::core::level_state_open;
constexpr auto passed = corva::tidewell::core::level_state_passed;
constexpr auto locked = corva::tidewell::core::level_state_locked;
inline const std::string cove = "driftwood-cove";
inline const std::string bay = "lantern-bay";

}  // namespace session_test

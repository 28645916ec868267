/*
 * Prints the players of a profiles file and their campaigns as lines of text, working on a private
 * copy. print_profiles copies the file into a ScratchFolder, lets core::Profiles read it there and
 * hands each campaign it finds to print_campaign. That prints the money, the beaches and then the
 * levels, splitting each level key into beach and level to look up its result. The scratch folder
 * must outlive the reader, which still uses the copy when it is destroyed.
 */
#include "profileinfo/ProfileInfo.hpp"

#include <filesystem>
#include <random>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"

namespace profileinfo {

namespace fs = std::filesystem;
using namespace corva::tidewell;

namespace {

const char* name_of(core::BeachState state) {
  switch (state) {
    case core::beach_state_open: return "open";
    case core::beach_state_locked: return "locked";
    case core::beach_state_complete: return "complete";
    default: return "unknown";
  }
}

const char* name_of(core::LevelState state) {
  switch (state) {
    case core::level_state_open: return "open";
    case core::level_state_passed: return "passed";
    case core::level_state_locked: return "locked";
    default: return "unknown";
  }
}

// Starts with a space so that it can follow the state directly. No result gives an empty text,
// while a result of another class gives " unknown-result".
std::string result_text(const std::shared_ptr<core::LevelResultI>& result) {
  const auto* stored = dynamic_cast<const core::CampaignLevelResult*>(result.get());
  if (stored == nullptr) return result ? " unknown-result" : "";
  if (stored->value() == core::level_result_completed) return " completed";
  if (stored->value() == core::level_result_gold_time) return " gold-time";
  return " result " + std::to_string(stored->value());
}

// The beach whose id, followed by '-', begins the level's key (the longest
// such id, since ids hold dashes themselves); empty when none does.
std::string beach_of(const std::string& key, const core::CampaignPlayer& campaign) {
  // With beaches "sand" and "sand-bar", the key "sand-bar-3" matches both and the longer one wins,
  // leaving level "3". The size test demands at least one character after the dash and keeps
  // key[beach.size()] in range.
  std::string found;
  for (const auto& [beach, state] : campaign.beach_states())
    if (beach.size() > found.size() && key.size() > beach.size() + 1 && key.compare(0, beach.size(), beach) == 0 &&
        key[beach.size()] == '-')
      found = beach;
  return found;
}

void print_campaign(const std::string& player, const core::CampaignPlayer& campaign, std::ostream& out) {
  out << player << ": money " << campaign.money() << ", current beach " << campaign.current_beach() << '\n';
  for (const auto& [beach, state] : campaign.beach_states())
    out << player << ": beach " << beach << ' ' << name_of(state) << '\n';
  for (const auto& [key, state] : campaign.level_states()) {
    const std::string beach = beach_of(key, campaign);
    // Without a beach the key can't be split, so it is printed whole and no result is looked up.
    if (beach.empty()) {
      out << player << ": level " << key << ' ' << name_of(state) << '\n';
      continue;
    }
    const std::string level = key.substr(beach.size() + 1);
    out << player << ": level " << beach << ' ' << level << ' ' << name_of(state)
        << result_text(campaign.level_result(beach, level)) << '\n';
  }
}

// A folder no other run of the tool uses, removed with what it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    // create_directory returns false if the folder already exists, and another number is tried;
    // other errors throw, so the loop doesn't spin on them.
    do path_ = fs::temp_directory_path() / ("profileinfo-" + std::to_string(random()));
    while (!fs::create_directory(path_));
  }
  ~ScratchFolder() {
    // Passing an error code keeps remove_all from throwing file system errors out of a destructor,
    // which would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

ReadResult print_profiles(const std::string& path, std::ostream& out) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return ReadResult::unreadable;
  // Declared before profiles and so destroyed after it: the save made when the list goes still
  // finds its folder, which is then removed with everything in it. Early returns clean up the same
  // way.
  ScratchFolder scratch;
  const fs::path copy = scratch.path() / "profiles.dat";
  if (!fs::copy_file(path, copy, error)) return ReadResult::unreadable;
  core::Profiles profiles(copy.string());
  // The reader keeps a file it could not read whole aside as "<path>.bad".
  const bool damaged = fs::exists(copy.string() + ".bad");
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const auto profile = profiles.profile_at(i);
    const auto campaign = profile->find_property<core::CampaignPlayer>();
    if (campaign)
      print_campaign(profile->name(), *campaign, out);
    else
      out << profile->name() << ": no campaign\n";
  }
  // Damage does not stop the printing; the players that could be read are already out by now.
  return damaged ? ReadResult::damaged : ReadResult::whole;
}

}  // namespace profileinfo

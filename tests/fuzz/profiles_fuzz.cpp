// A profiles file loaded as the game loads it at start, each profile's
// properties taken as the session takes them at log-in and around a level,
// then the list saved again as the game does when it closes. A file that was
// not read whole (a record that could not be read, a count that does not
// tell how many entries follow) is kept aside as it was, never lost.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/save_types.hpp"
#include "corva/io/IArcStream.hpp"
#include "corva/io/Object.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"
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

// Whether the file's count tells wrong how many entries follow, as a plain
// reading of the counted entries finds them: more bytes after them, or the
// data ending before them. Unknown (false) where an entry cannot be read
// plainly.
bool count_tells_wrong(const std::string& path) {
  constexpr int mask = corva::io::Stream::badbit | corva::io::Stream::failbit | corva::io::Stream::skipbit;
  const auto at_end = [](corva::io::IStream& stream) {
    return stream.rdbuf()->sgetc() == std::char_traits<char>::eof();
  };
  try {
    corva::io::IArcStream stream;
    stream.open(path, 0, mask);
    std::int32_t version = 0, count = 0;
    corva::io::read_int32(stream, version);
    corva::io::read_container_count(stream, 1, corva::io::CountForm::list, count);
    for (std::int32_t entry = 0; entry < count; ++entry) {
      if (at_end(stream)) return true;
      corva::io::read_shared<corva::io::Object>(stream);
    }
    return !at_end(stream);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  corva::tidewell::core::link_save_types();
  // A fresh folder each time: a damaged file is kept aside beside it.
  const test_support::TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  const std::string input(reinterpret_cast<const char*>(data), size);
  test_support::write_file(path, input);
  const bool must_be_kept_aside = count_tells_wrong(path);
  {
    corva::tidewell::core::Profiles profiles(path);
    for (std::size_t index = 0; index < profiles.size(); ++index) use_profile(*profiles.profile_at(index));
    // A file that was not read whole is kept aside as it was, never lost.
    const bool kept_aside = !std::filesystem::exists(path);
    if (kept_aside && test_support::read_file(path + ".bad") != input) std::abort();
    if (must_be_kept_aside && !kept_aside) std::abort();
  }
  return 0;
}

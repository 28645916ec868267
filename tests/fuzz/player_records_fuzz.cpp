// One stored record of a player's state read into a fresh object, as a
// profile's property is read from the profiles file, then written back. The
// first byte chooses the record: the campaign or the tutorial progress.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/CampaignPlayer.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/save_types.hpp"
#include "corva/io/Failure.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"

namespace {

// The profiles file raises on end of data, damage and a skipped object.
constexpr int profile_file_mask =
    corva::io::Stream::badbit | corva::io::Stream::failbit | corva::io::Stream::skipbit;

std::unique_ptr<corva::io::Object> record_of_kind(std::uint8_t kind) {
  if (kind % 2 == 0) return std::make_unique<corva::tidewell::core::CampaignPlayer>();
  return std::make_unique<corva::tidewell::core::TutorialPlayer>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  corva::tidewell::core::link_save_types();
  const std::unique_ptr<corva::io::Object> record = record_of_kind(data[0]);
  std::stringbuf input(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                       std::ios_base::in | std::ios_base::binary);
  corva::io::IStream in(&input);
  in.exceptions(profile_file_mask);
  try {
    record->load(in);
  } catch (const corva::io::Failure&) {
    return 0;
  }
  std::stringbuf output;
  corva::io::OStream out(&output);
  record->save(out);
  return 0;
}

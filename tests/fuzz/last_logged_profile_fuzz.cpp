// The last-logged-profile file read as the session reads it at start.
#include <cstdint>

#include "core/Profiles.hpp"
#include "core/SingleSession.hpp"
#include "corva/kite/app_paths.hpp"
#include "fuzz/fuzz_input.hpp"
#include "logic/game_config_keys.hpp"

// Each input replaces the file in the private product folder, then a session kept for the whole
// process is asked to read it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::use_private_product_folder();
  // Both objects are built on the first input and reused; the profiles come first, so they outlive
  // the session built on them.
  static corva::tidewell::core::Profiles profiles(fuzz_support::input_folder().file("profiles.dat"));
  static corva::tidewell::core::SingleSession session(profiles);
  test_support::write_file(
      corva::kite::product_path(corva::tidewell::logic::config_keys::saves_last_logged_profile.value()),
      std::string(reinterpret_cast<const char*>(data), size));
  session.last_logged_profile();
  return 0;
}

// The survey shortcut beside the program, read as the game reads it when it
// closes in survey mode; what it finds must be a whole line's remainder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "gui/screens/survey_address.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("survey.url", data, size);
  const std::string address = corva::tidewell::gui::read_survey_address(path);
  if (address.size() > size || address.find('\n') != std::string::npos) std::abort();
  return 0;
}

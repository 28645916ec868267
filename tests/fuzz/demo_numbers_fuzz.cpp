// The demo numbers of the command line against the demos in the user's
// folder: the input's first line is the value given to -playnum and to
// -recnum, each further line the name of a file put in the folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/KiteAppBase.hpp"
#include "engine/PakInterface.hpp"
#include "engine/path_utilities.hpp"
#include "fuzz_input.hpp"

namespace {

const bool headless = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

// File names stay plain: no folders, nothing hidden.
bool plain_name(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (const char c : name) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)headless;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string value;
  std::getline(lines, value);
  const std::string folder = fuzz_support::input_folder().file("demos/");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (std::string name; std::getline(lines, name);) {
    if (plain_name(name)) test_support::write_file(folder + name, "d");
  }
  Kite::SetUserDataFolder(folder);
  {
    Kite::KiteAppBase app;
    app.ParseCommandLine("-playnum", value);
    app.ParseCommandLine("-recnum", value);
  }
  Kite::SetUserDataFolder("");
  // The application takes the process's archive interface with it.
  Kite::gPakInterface = new Kite::PakInterface;
  return 0;
}

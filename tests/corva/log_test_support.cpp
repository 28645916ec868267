#include "corva/log_test_support.hpp"

#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "support/ProcessLogFolder.hpp"
#include "support/TempFolder.hpp"

#include <filesystem>

namespace corva_test {
namespace {

// The settings file this program starts with, written before its first
// record by the process that made the log folder (a death test's child finds
// it there).
bool write_settings_file() {
  const std::string path = test_support::process_log_folder() + "/corva_tests.log.ini";
  if (!std::filesystem::exists(path)) {
    test_support::write_file(path, std::string("[") + silenced_by_settings_file + "]\n-*\n");
  }
  return true;
}

[[maybe_unused]] const bool settings_file_written = write_settings_file();

}  // namespace

std::string default_log_text() {
  corva::default_log_stream()->flush();
  return test_support::read_file(corva::default_log_stream()->buffer()->file_name());
}

}  // namespace corva_test

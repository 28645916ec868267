#include "corva/log_test_support.hpp"

#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "corva/log_file.hpp"
#include "support/TempFolder.hpp"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace corva_test {
namespace {

constexpr const char* folder_variable = "CORVA_TESTS_LOG_FOLDER";

// Made before the program's first record and removed at exit by the process
// that made it. A death test's child (which may be this program started
// again) inherits the folder through the environment and logs beside it under
// a name of its own.
struct LogFolder {
  LogFolder() : owner(::getpid()) {
    std::string log_name = "corva_tests.log";
    if (const char* inherited = std::getenv(folder_variable); inherited != nullptr && inherited[0] != '\0') {
      path = inherited;
      log_name = "corva_tests." + std::to_string(owner) + ".log";
    } else {
      made = std::make_unique<test_support::TempFolder>();
      path = made->path();
      ::setenv(folder_variable, path.c_str(), 1);
      test_support::write_file(path + "/corva_tests.log.ini",
                               std::string("[") + silenced_by_settings_file + "]\n-*\n");
    }
    corva::set_log_settings_file_name((path + "/corva_tests.log.ini").c_str());
    corva::set_log_file_name((path + "/" + log_name).c_str());
  }
  ~LogFolder() {
    if (::getpid() != owner) made.release();
  }
  pid_t owner;
  std::string path;
  std::unique_ptr<test_support::TempFolder> made;
};

LogFolder& the_log_folder() {
  static LogFolder folder;
  return folder;
}

[[maybe_unused]] const bool log_folder_made = (the_log_folder(), true);

}  // namespace

const std::string& log_folder() { return the_log_folder().path; }

std::string default_log_text() {
  corva::default_log_stream()->flush();
  return test_support::read_file(corva::default_log_stream()->buffer()->file_name());
}

}  // namespace corva_test

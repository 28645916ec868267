/*
 * Directs the process's log and log settings into one folder, chosen by a static object at
 * start-up and handed on through the environment.
 */
#include "support/ProcessLogFolder.hpp"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "corva/log_file.hpp"
#include "support/TempFolder.hpp"

namespace test_support {
namespace {

struct LogFolder {
  LogFolder() : owner(::getpid()) {
    const std::string program = corva::make_module_file_name();
    std::string log_name = program + ".log";
    if (const char* inherited = std::getenv(process_log_folder_variable); inherited != nullptr && inherited[0] != '\0') {
      path = inherited;
      log_name = program + "." + std::to_string(owner) + ".log";
    } else {
      made = std::make_unique<TempFolder>();
      path = made->path();
      ::setenv(process_log_folder_variable, path.c_str(), 1);
    }
    corva::set_log_settings_file_name((path + "/" + program + ".log.ini").c_str());
    corva::set_log_file_name((path + "/" + log_name).c_str());
  }
  // A forked child leaves the folder to the process that made it.
  ~LogFolder() {
    // Releasing the pointer skips the TempFolder destructor, which would delete the folder while
    // the parent may still log there.
    if (::getpid() != owner) (void)made.release();
  }
  pid_t owner;
  std::string path;
  // Null when the folder was inherited, so this process then removes nothing.
  std::unique_ptr<TempFolder> made;
};

// Built on first use, so a static initialiser elsewhere that asks for the folder early still finds
// it ready.
LogFolder& the_log_folder() {
  static LogFolder folder;
  return folder;
}

// Made at start-up, before any test writes a record.
[[maybe_unused]] const bool log_folder_made = (the_log_folder(), true);

}  // namespace

const std::string& process_log_folder() { return the_log_folder().path; }

}  // namespace test_support

// Every process of this test program logs into a file of its own in a fresh
// temporary folder: tests run in parallel processes, and a shared log file
// beside the program would be moved aside by each one that starts.
#include <unistd.h>

#include <memory>
#include <string>

#include "corva/log_file.hpp"
#include "support/TempFolder.hpp"

namespace {

struct ProcessLogFile {
  ProcessLogFile() : owner(::getpid()), folder(std::make_unique<test_support::TempFolder>()) {
    corva::set_log_file_name((folder->path() + "/session_tests.log").c_str());
  }
  // A forked child leaves the folder to the process that made it.
  ~ProcessLogFile() {
    if (::getpid() != owner) (void)folder.release();
  }
  pid_t owner;
  std::unique_ptr<test_support::TempFolder> folder;
};

// Made at start-up, before any test writes a record.
const ProcessLogFile process_log_file;

}  // namespace

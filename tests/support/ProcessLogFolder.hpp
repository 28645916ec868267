#pragma once

#include <string>

// Every process of a test program logs into a folder of its own, made before
// the program's first record and removed with everything in it when the
// process ends: tests run in parallel processes, and one log file beside the
// program would be shared by all of them and moved aside by each that starts.
// A death test's child (this program started again) inherits the folder
// through the environment and logs beside its parent under a name of its own.
namespace test_support {

// The environment variable that hands the folder to a child process; a
// program the tests start by hand passes it on, so that its log goes where
// the test cleans up.
inline constexpr const char* process_log_folder_variable = "CORAL_TESTS_LOG_FOLDER";

// The folder of this process's log file ("<program>.log") and log settings
// file ("<program>.log.ini").
const std::string& process_log_folder();

}  // namespace test_support

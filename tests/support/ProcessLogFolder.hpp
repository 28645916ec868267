#pragma once

#include <string>

// Every process of a test program logs into a folder of its own, made before
// the program's first record and removed with everything in it when the
// process ends: tests run in parallel processes, and one log file beside the
// program would be shared by all of them and moved aside by each that starts.
// A death test's child (this program started again) inherits the folder
// through the environment and logs beside its parent under a name of its own.
namespace test_support {

// The folder of this process's log file ("<program>.log") and log settings
// file ("<program>.log.ini").
const std::string& process_log_folder();

}  // namespace test_support

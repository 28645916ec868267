#pragma once

#include <string>

// Shared by the log tests. Every log file of this test program goes into the
// process's own log folder (test_support::process_log_folder).
namespace corva_test {

// The name of a section in the settings file that this program starts with:
// it silences that channel.
inline constexpr const char* silenced_by_settings_file = "corva_tests.silenced_by_settings";

// The text of the process-wide log file so far.
std::string default_log_text();

}  // namespace corva_test

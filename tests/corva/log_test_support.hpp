#pragma once

#include <string>

// Shared by the log tests: every log file of this test program goes into a
// fresh temporary folder, never beside the sources.
namespace corva_test {

// The folder of this program's log file and log settings file.
const std::string& log_folder();

// The name of a section in the settings file that this program starts with:
// it silences that channel.
inline constexpr const char* silenced_by_settings_file = "corva_tests.silenced_by_settings";

// The text of the process-wide log file so far.
std::string default_log_text();

}  // namespace corva_test

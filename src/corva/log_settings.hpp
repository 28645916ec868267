#pragma once

#include <istream>

// The log settings file: a section per channel name, "*" for the defaults that
// every channel starts from and "!" as a filter that every record must pass.
// In a section, "=N", "+N" or "*" let records of verbosity up to N (or all)
// pass; "-N" keeps those below N, "-*" none; a keyword (error, warning, info)
// before a value limits it to that severity. Lines starting "#", ";" or "//"
// are comments.
namespace corva {

// Applies settings text to the level records.
void parse_log_settings(std::istream& in);

// Reads and applies the settings file (log_settings_file_name) once per
// process; records made meanwhile by the loading thread are dropped, other
// threads wait for it. A missing file changes nothing.
void load_log_settings();

}  // namespace corva

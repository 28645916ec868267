#pragma once

#include <string>
#include <vector>

// Names of the log file and the log settings file, and opening files at the
// first of several places that works, as the log and the crash text need.
namespace corva {

class File;

// The executable's file name without its folder and its extension (from the
// last "." of the name); empty when the executable's path is unknown.
std::string executable_base_name();

// executable_base_name, or "_corva" when that is empty.
std::string make_module_file_name();

// The executable's base name + ".log" and + ".log.ini", built on first use;
// neither carries a folder unless one was set below.
const char* log_file_name();
const char* log_settings_file_name();

// Replace the names (for tests and tools that keep their logs elsewhere). Each
// works only before its name is first used: before the first record for the
// log file, before the first record of the process for the settings file.
// Returns whether the name was taken.
bool set_log_file_name(const char* path);
bool set_log_settings_file_name(const char* path);

// One place to try: a folder (empty: the current folder) and whether to make
// it when it does not exist yet.
struct FilePlace {
  std::string folder;
  bool create = false;
};

// The places for path, in order: its own folder (when it names one), the
// executable's folder, the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state) with a sub-folder named after the file's base name, and the
// current folder. A file to be read is looked for in the first place only.
std::vector<FilePlace> fallback_places(const char* path);

// Opens path's file name in file at the first of places that works (mode as
// for File::open). Writing first keeps an existing file as base name + ".prev"
// + extension; when the file cannot be made, or another open file holds it
// (a running program's log), base name + "_" + a number (1 to 101 in base
// 36) is tried instead, and the held file is left as it is. A file opened for
// writing is held until it is closed. The full path opened goes to
// opened_path.
bool open_in_places(File& file, const char* path, int mode, const std::vector<FilePlace>& places,
                    std::string* opened_path = nullptr);

// open_in_places over fallback_places(path).
bool open_with_fallbacks(File& file, const char* path, int mode, std::string* opened_path = nullptr);

}  // namespace corva

#pragma once

#include <string>

namespace platform {
struct CrashInfo;
}

// What the base library leaves after a crash: the call stack in the log and a
// crash text file (the signal, the faulting address and the call stack) named
// after the executable, the crash dump suffix and ".dmp", beside the executable
// or in the user's state folder. The base library registers this with the
// process's crash handler before the program's entry function runs.
namespace corva {

// The text that follows the base name in crash file names ("-" + version).
void set_crash_dump_suffix(const std::string& suffix);
inline void set_minidump_suffix(const std::string& suffix) { set_crash_dump_suffix(suffix); }

// The crash file's name: the executable's base name (or "minidump") + the
// suffix + ".dmp".
std::string crash_dump_file_name();

// Writes the crash to crash_dump_file_name().
bool write_minidump(const platform::CrashInfo& crash);

// Writes the call stack to the log and the crash text to the file (an older
// file of that name becomes its ".prev" copy). False when the file could not
// be opened.
bool write_minidump_file(const char* file_name, const platform::CrashInfo& crash);

// The base library's crash writer.
void crash_filter(const platform::CrashInfo& crash);

}  // namespace corva

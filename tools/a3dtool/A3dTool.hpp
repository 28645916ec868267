#pragma once

#include <string>

namespace a3dtool {

// Writes the files that a description text describes: the ".a3d" file at
// path and, when the description has a sound script, its ".snd" beside it.
// Each is saved through the platform's atomic replacement. std::runtime_error
// for a description that is not one, or a file that cannot be saved.
void write_files(const std::string& description, const std::string& path);

// The description of the ".a3d" file at path, with the sound script beside it
// when there is one: the form write_files takes. Records are described in the
// latest versions, which hold everything older ones do. std::runtime_error
// for a file that cannot be read.
std::string dump_files(const std::string& path);

// The whole text file; std::runtime_error when it cannot be read.
std::string read_text_file(const std::string& path);

}  // namespace a3dtool

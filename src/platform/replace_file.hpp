#pragma once

#include <string>
#include <string_view>

// The one way the system saves a file: nothing is ever rewritten in place.
namespace platform {

// Writes bytes to a new, uniquely named file in the folder of path, syncs it
// and the folder to the disk and only then renames it over path, so that a
// failure at any point leaves the old file as it was. A replaced file keeps
// its permissions; a new one gets the usual ones of the process. The path is
// ANSI text whose letter case is resolved as for every disk lookup. False
// when the file could not be written; the partial new file is removed. The
// new files that earlier saves of the same path left when they were killed
// before their rename are removed first; a save under way keeps its own.
bool replace_file(const std::string& path, std::string_view bytes);

// Renames the file at path to path + ".bad" (replacing an older one), so that
// a file that could not be read is not lost when it is saved anew. True when
// it was moved or there is no such file.
bool keep_aside(const std::string& path);

// Renames the file at path to the first free name of path + ".bad",
// path + ".bad-2", path + ".bad-3", ..., never over an older one, so that
// every damaged file stays as it was found. The name it now has; empty when
// it could not be moved (or there is no such file).
std::string keep_aside_numbered(const std::string& path);

// Copies the file at path to path + ".bad" (replacing an older one) and leaves
// it in place: what could still be read of it stays in use, and a later save
// cannot lose the rest.
bool keep_copy_aside(const std::string& path);

}  // namespace platform

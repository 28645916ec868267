/*
 * Splits paths, looks up system folders and opens output files. Folder and file paths from the
 * platform layer pass through fitting_path, so one too long for a FixedPath comes back empty, just
 * like a failed lookup, and a returned size of 0 means the same.
 */
#include "corva/paths.hpp"

#include "corva/string_conversions.hpp"
#include "platform/code_page.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"

#include <fstream>

namespace corva {
namespace {

constexpr std::string_view separators = "\\/";

// A path that does not fit a FixedPath stands for a failed step.
FixedPath fitting_path(const std::string& text) {
  FixedPath path;
  if (text.size() <= FixedPath::capacity) path.assign(text.c_str());
  return path;
}

}  // namespace

// "a/b.tar.gz" gives folder "a", base name "b.tar" and extension ".gz". The separator goes to no
// part, so "/x" and "x" both have an empty folder.
PathParts split_path(std::string_view path) {
  PathParts parts;
  std::string_view name = path;
  const std::size_t separator = path.find_last_of(separators);
  if (separator != std::string_view::npos) {
    parts.folder = path.substr(0, separator);
    name = path.substr(separator + 1);
  }
  // Searched in the name alone, so that a dot in a folder's name is not taken for an extension.
  // Without a dot, npos makes the base name the whole name.
  const std::size_t dot = name.rfind('.');
  parts.base_name = name.substr(0, dot);
  if (dot != std::string_view::npos) parts.extension = name.substr(dot);
  return parts;
}

std::ptrdiff_t find_last_of(std::string_view text, std::string_view set, std::ptrdiff_t start) {
  // A negative start searches the whole text; otherwise start is the last index looked at: "a/b/c"
  // with "/" and start 2 gives 1.
  const std::size_t from = start < 0 ? std::string_view::npos : static_cast<std::size_t>(start);
  const std::size_t found = text.find_last_of(set, from);
  return found == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(found);
}

std::size_t module_file_path(FixedPath& path) {
  path = fitting_path(platform::utf8_to_ansi(platform::executable_path()));
  return path.size();
}

FixedPath short_path_name(const std::wstring& path) {
  const std::string narrow = narrow_string(path);
  // Only a path whose attributes can be read is returned, in narrow form and at its full length.
  if (platform::file_attributes(narrow.c_str()) == platform::invalid_file_attributes) return {};
  return fitting_path(narrow);
}

FixedPath special_folder_path(int csidl) { return fitting_path(platform::special_folder_path(csidl)); }

FixedPath app_data_folder() { return special_folder_path(platform::csidl_appdata); }

std::size_t temp_directory(FixedPath& path) {
  path = fitting_path(platform::temp_directory());
  return path.size();
}

bool create_path_directories(const std::string& path) {
  // Every folder before the file name; a path without a separator has none.
  const std::size_t last_separator = path.find_last_of(separators);
  if (last_separator == std::string::npos) return true;
  // The separator is kept in the text passed on, so for "/x" that is "/" and not an empty path.
  return platform::create_folder_path(std::string_view(path).substr(0, last_separator + 1));
}

bool open_output_file(std::ofstream& stream, const std::string& path, std::ios_base::openmode mode, int /*sharing*/) {
  // The folders come first because opening a stream for output does not make them.
  if (!create_path_directories(path)) return false;
  stream.open(platform::disk_path(path.c_str()), mode);
  return stream.is_open();
}

}  // namespace corva

/*
 * Turns a markdown table of folders into ranked layers and reports the includes that go against
 * them. read_layer_table gives each row that names a source folder the next rank. check_includes
 * collects the sources in path order and hands each to check_file, which finds the layers of the
 * file and of its quoted includes by folder and compares their ranks. System headers have no layer
 * and are judged by name alone. The check reads lines and does no preprocessing, so an include in
 * an inactive #if branch counts too.
 */
#include "layering/include_rules.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace layering {
namespace {

namespace fs = std::filesystem;

// The result points into the given text, so that text must outlive it. Removing \r as well makes
// files with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// substr shortens the count to what is there, so a text shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The folders of src/ written in backquotes in a table cell.
std::vector<std::string> source_folders(std::string_view cell) {
  std::vector<std::string> folders;
  // Backquotes are taken in pairs, and the search resumes behind each closing one. A cell with
  // `src/core/`, `src/logic/` gives two folders; a quote without a partner ends the scan.
  for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
    const std::size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) break;
    std::string folder(cell.substr(open + 1, close - open - 1));
    if (starts_with(folder, "src/")) {
      // The closing slash makes a prefix match whole folder names. Without it "src/core" would
      // also claim a file such as "src/core_tools/a.cpp".
      if (folder.back() != '/') folder += '/';
      folders.push_back(std::move(folder));
    }
    open = close + 1;
  }
  return folders;
}

// The layer that holds the path (relative to the source root): the one with
// the longest folder that begins it; null when none does.
const Layer* layer_of(const std::string& path, const std::vector<Layer>& layers) {
  const Layer* found = nullptr;
  for (const Layer& layer : layers) {
    // A file of src/engine/rasteriser/ begins with src/engine/ too; the longer folder wins,
    // whatever the order of the table. The result points into the vector, so the layers must not
    // change while it is in use.
    if (starts_with(path, layer.folder) && (!found || layer.folder.size() > found->folder.size())) found = &layer;
  }
  return found;
}

struct Include {
  std::string name;
  bool system = false;  // <...> rather than "..."
};

// The include of a line, if the line is one.
bool parse_include(std::string_view line, Include& include) {
  line = trimmed(line);
  if (!starts_with(line, "#")) return false;
  // Blanks may stand between the # and the word, as in "#  include <sys/stat.h>".
  line = trimmed(line.substr(1));
  if (!starts_with(line, "include")) return false;
  line = trimmed(line.substr(7));
  // This turns down includes through a macro and #include_next, where the rest begins with neither
  // kind of bracket.
  if (line.empty() || (line[0] != '"' && line[0] != '<')) return false;
  const char close = line[0] == '"' ? '"' : '>';
  const std::size_t end = line.find(close, 1);
  if (end == std::string_view::npos) return false;
  include.name = std::string(line.substr(1, end - 1));
  include.system = close == '>';
  return true;
}

void check_file(const std::string& path, const std::string& source_root, const std::vector<Layer>& layers,
                std::vector<std::string>& problems) {
  const Layer* own = layer_of(path, layers);
  // Without a layer there is no rank to compare, so the file is reported once and its includes are
  // not looked at.
  if (!own) {
    problems.push_back(path + ": lies in no layer of the layer table");
    return;
  }
  const bool in_platform = own->folder == "src/platform/";
  const std::string folder = fs::path(path).parent_path().generic_string() + "/";
  std::ifstream file(source_root + "/" + path);
  std::string line;
  // Every line is counted, also those without an include, so the number in a report matches the
  // line in the file.
  for (int number = 1; std::getline(file, line); ++number) {
    Include include;
    if (!parse_include(line, include)) continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    if (include.system) {
      if (!in_platform && is_platform_header(include.name))
        problems.push_back(where + "includes <" + include.name + ">, a platform header, outside src/platform/");
      continue;
    }
    // Includes name files from src/, or beside the including file.
    const Layer* target = layer_of("src/" + include.name, layers);
    // A name without a layer may belong to a neighbour of the including file. It then shares that
    // file's layer and cannot break the order. Only this step looks at the disk; the lookup before
    // it goes by the name alone.
    if (!target && fs::exists(source_root + "/" + folder + include.name)) target = own;
    if (!target)
      problems.push_back(where + "includes \"" + include.name + "\", which lies in no layer");
    else if (target->rank > own->rank)
      problems.push_back(where + "includes \"" + include.name + "\" of " + target->folder + ", a layer above " +
                         own->folder);
  }
}

}  // namespace

std::vector<Layer> read_layer_table(std::istream& text) {
  std::vector<Layer> layers;
  std::string line;
  bool in_table = false;
  int rank = 0;
  while (std::getline(text, line)) {
    const std::string_view row = trimmed(line);
    if (!starts_with(row, "|")) {
      // The first line after the table that does not begin with a bar ends the reading, so later
      // tables are never seen.
      if (in_table) break;
      continue;
    }
    in_table = true;
    // The count leaves out the leading bar. If no second bar follows, the count becomes huge and
    // the cell is the rest of the row.
    const std::string_view first_cell = row.substr(1, row.find('|', 1) - 1);
    const std::vector<std::string> folders = source_folders(first_cell);
    // The heading, the dashes and rows such as `tools/` name no source folder. They leave the rank
    // alone, so ranks run 0, 1, 2 without gaps.
    if (folders.empty()) continue;
    for (const std::string& folder : folders) layers.push_back({folder, rank});
    ++rank;
  }
  return layers;
}

std::vector<std::string> folders_in_order(const std::vector<Layer>& layers) {
  std::vector<std::string> folders;
  for (const Layer& layer : layers) folders.push_back(layer.folder);
  return folders;
}

bool is_platform_header(const std::string& header) {
  static constexpr std::array<std::string_view, 8> folders = {"sys/", "netinet/", "arpa/", "linux/",
                                                              "asm/", "bits/",    "SDL2/", "X11/"};
  static constexpr std::array<std::string_view, 20> names = {
      "unistd.h", "fcntl.h",   "dirent.h",  "dlfcn.h",   "execinfo.h", "pthread.h", "sched.h",
      "poll.h",   "termios.h", "netdb.h",   "link.h",    "spawn.h",    "pwd.h",     "grp.h",
      "iconv.h",  "strings.h", "cxxabi.h",  "ucontext.h", "semaphore.h", "langinfo.h"};
  // The bare prefix covers "SDL.h" as well as headers such as "SDL_image.h"; the other names below
  // must match in full.
  if (starts_with(header, "SDL")) return true;
  for (std::string_view folder : folders)
    if (starts_with(header, folder)) return true;
  return std::find(names.begin(), names.end(), header) != names.end();
}

std::vector<std::string> check_includes(const std::string& source_root, const std::vector<Layer>& layers) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(source_root + "/src")) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp"))
      paths.push_back(fs::relative(entry.path(), source_root).generic_string());
  }
  // The order of a directory walk is unspecified. Sorting keeps the report the same on every
  // machine.
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> problems;
  for (const std::string& path : paths) check_file(path, source_root, layers, problems);
  return problems;
}

}  // namespace layering

/*
 * Writes generated files below one root folder and collects which motifs each picture shows.
 * note_motifs only gathers entries in memory, so write_motif_list has to come after the last of
 * them.
 */
#include "ContentFolder.hpp"

#include <filesystem>
#include <stdexcept>

#include "platform/replace_file.hpp"

namespace contentgen {

ContentFolder::ContentFolder(std::string root) : root_(std::move(root)) {}

std::string ContentFolder::prepare(const std::string& relative) const {
  const std::filesystem::path path = std::filesystem::path(root_) / relative;
  std::filesystem::create_directories(path.parent_path());
  return path.string();
}

void ContentFolder::write(const std::string& relative, std::string_view bytes) const {
  const std::string path = prepare(relative);
  // A refused write becomes an exception, so callers need not check a result.
  if (!platform::replace_file(path, bytes)) throw std::runtime_error("Cannot write \"" + path + "\".");
}

void ContentFolder::note_motifs(const std::string& relative, const std::set<std::string>& motifs) const {
  // A later call for the same path replaces its set, while an empty set changes nothing.
  if (!motifs.empty()) motifs_[relative] = motifs;
}

void ContentFolder::write_motif_list() const {
  std::string list;
  for (const auto& [path, motifs] : motifs_) {
    list += path;
    for (const std::string& motif : motifs) list += " " + motif;
    list += "\n";
  }
  write("motifs.txt", list);
}

}  // namespace contentgen

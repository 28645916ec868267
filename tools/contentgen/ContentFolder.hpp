#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace contentgen {

// The folder the generator fills, laid out as the program folder: every
// relative path is the name the game asks for ("data/Gui/...").
class ContentFolder {
 public:
  explicit ContentFolder(std::string root);

  // The full path of a relative one, its folders made.
  std::string prepare(const std::string& relative) const;
  // Writes the bytes through the platform's atomic replacement;
  // std::runtime_error when the file cannot be written.
  void write(const std::string& relative, std::string_view bytes) const;

  const std::string& root() const { return root_; }

  // Keeps the motifs of a picture written (Canvas::motifs) for the list.
  void note_motifs(const std::string& relative, const std::set<std::string>& motifs) const;
  // "motifs.txt" beside the content, which is not packed: a line for each
  // picture that shows motifs, its path and then its motifs, each after a
  // blank, in the order of the paths.
  void write_motif_list() const;

 private:
  std::string root_;
  // Filled as the pictures are written, through the generators' const folder.
  mutable std::map<std::string, std::set<std::string>> motifs_;
};

}  // namespace contentgen

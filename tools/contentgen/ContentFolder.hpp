#pragma once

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

 private:
  std::string root_;
};

}  // namespace contentgen

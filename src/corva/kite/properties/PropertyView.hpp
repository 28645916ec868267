#pragma once

#include <string>

namespace corva::properties {

// How the property window shows one holder property: the type under which the
// property was last read ("string", "bool", "integer", "float", "position",
// "color") and a second text that the holders leave empty.
class PropertyView {
 public:
  explicit PropertyView(std::string type, std::string text = {}) : type(std::move(type)), text(std::move(text)) {}
  virtual ~PropertyView() = default;

  std::string type;
  std::string text;
};

}  // namespace corva::properties

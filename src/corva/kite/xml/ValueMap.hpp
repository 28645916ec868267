#pragma once

#include <map>
#include <string>

namespace corva::kite::xml {

// A small XML file flattened into a sorted map: each attribute is stored
// under its element path below the outermost element, "/@" and its name
// ("language/@lang"); the outermost element keeps its own name ("root/@v").
// Elements whose names end in "." may repeat and are numbered from 1 under
// each parent ("p/item.2/@x").
class ValueMap {
 public:
  using Values = std::map<std::string, std::string>;

  ValueMap() = default;
  explicit ValueMap(const std::string& file_name);

  // Clears the map and reads the file through the pak-aware parser; false,
  // with the map empty, when the file cannot be opened. What was read before
  // a syntax error stays.
  bool load(const std::string& file_name);
  bool is_loaded() const { return loaded_; }

  bool has(const std::string& key) const;
  // The value, empty when the key is missing.
  std::string get(const std::string& key) const;
  // The value, inserted empty when missing.
  std::string& value_ref(const std::string& key);
  // Clears target and fills it with the attributes of the element path, by
  // attribute name.
  void copy_section(const std::string& element_path, Values& target) const;

  const Values& values() const { return values_; }

 private:
  Values values_;
  bool loaded_ = false;
};

}  // namespace corva::kite::xml

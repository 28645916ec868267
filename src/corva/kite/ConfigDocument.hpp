#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corva/kite/ConfigAttribute.hpp"

namespace corva::kite {

class BasicConfigValue;

// A configuration file in memory: sections (element paths below the root)
// holding attributes. A setting is addressed by a key made of the section, "/@"
// and the attribute name, such as "screen/@full_screen".
class ConfigDocument {
 public:
  using Attribute = std::pair<std::string, ConfigAttribute>;
  // In the order read or added; lookups take the first of a name.
  using Attributes = std::vector<Attribute>;

  // Replaces the sections by the file's; false (and no sections) when the file
  // cannot be opened. A syntax error ends reading with what was read so far.
  // Elements of one path make one section, each name held once: where a
  // name comes again, its first value holds.
  bool load(const std::string& path);
  // Writes every section as one element below "<root>". The old file is
  // replaced only once the new one is completely written; false when it could
  // not be written.
  bool save(const std::string& path) const;

  // The first attribute of the key, or null.
  ConfigAttribute* find(const std::string& key);
  const ConfigAttribute* find(const std::string& key) const;
  bool has(const std::string& key) const { return find(key) != nullptr; }
  // Appends the attribute to its section (made when missing); callers add only
  // keys that are not there.
  void add(const std::string& key, const std::string& text);

  // Values are static objects that live for the whole process.
  void register_value(BasicConfigValue* value) { values.push_back(value); }
  // Synchronises every registered value in registration order; true when any
  // of them answered true.
  bool sync_values();

  // The key's value, or the default when the key is missing. A text that is
  // not a number raises from the int and float reads.
  template <typename T>
  T get(const std::string& key, const T& default_value) const;
  // Replaces the key's text in place, or adds the key at the end of its
  // section. A bool is written "1"/"0" in place but "true"/"false" when added.
  template <typename T>
  void set(const std::string& key, const T& value);

  std::vector<BasicConfigValue*> values;
  // Section path (ascending byte order) to its attributes.
  std::map<std::string, Attributes> sections;
};

template <>
bool ConfigDocument::get<bool>(const std::string& key, const bool& default_value) const;
template <>
int ConfigDocument::get<int>(const std::string& key, const int& default_value) const;
template <>
float ConfigDocument::get<float>(const std::string& key, const float& default_value) const;
template <>
std::string ConfigDocument::get<std::string>(const std::string& key, const std::string& default_value) const;
template <>
void ConfigDocument::set<bool>(const std::string& key, const bool& value);
template <>
void ConfigDocument::set<int>(const std::string& key, const int& value);
template <>
void ConfigDocument::set<float>(const std::string& key, const float& value);
template <>
void ConfigDocument::set<std::string>(const std::string& key, const std::string& value);

// The installation's document ("config/config.cfg.xml" beside the program) and
// the user's; each is made by its first use, normally by the first value that
// registers during static initialisation.
ConfigDocument& application_config();
ConfigDocument& user_config();

// The start-up synchronisation, run once by the application layer.
// Application document: loads it from path (an empty document when that
// fails, what could be read when the file is broken) and synchronises its
// values, so that every key it lacks holds its default. It is never written.
void sync_application_config(const std::string& path);
// User document: loads it from user_path, else from fallback_path (beside the
// program), synchronises its values, creates the folders of user_path and
// saves it there. Answers whether it was saved; an empty user_path (a user
// without a folder of their own) is never saved.
bool sync_user_config(const std::string& user_path, const std::string& fallback_path);

}  // namespace corva::kite

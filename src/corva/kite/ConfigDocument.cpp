#include "corva/kite/ConfigDocument.hpp"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "corva/Exception.hpp"
#include "corva/File.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/ConfigValue.hpp"
#include "corva/kite/xml/KiteXMLParser.hpp"
#include "corva/kite/xml/markup.hpp"
#include "platform/replace_file.hpp"
#include "corva/paths.hpp"

namespace corva::kite {

namespace {

constexpr const char* line_end = "\r\n";

struct KeyParts {
  std::string section;
  std::string name;
};

// "game/@obstacle_cell_size" names attribute "obstacle_cell_size" of section
// "game": the section is what precedes the last "/@". Keys of another form,
// or with an empty section, name nothing.
bool split_key(const std::string& key, KeyParts& parts) {
  const std::size_t at = key.rfind('@');
  if (at == std::string::npos || at < 2 || key[at - 1] != '/') return false;
  parts.section = key.substr(0, at - 1);
  parts.name = key.substr(at + 1);
  return true;
}

// The first attribute of the key in a document, const or not; null when absent.
template <typename Document>
auto find_attribute(Document& document, const std::string& key) {
  decltype(&document.sections.begin()->second.front().second) found = nullptr;
  KeyParts parts;
  if (!split_key(key, parts)) return found;
  const auto section = document.sections.find(parts.section);
  if (section == document.sections.end()) return found;
  for (auto& [name, attribute] : section->second) {
    if (name == parts.name) {
      found = &attribute;
      break;
    }
  }
  return found;
}

template <typename T>
T read_as(const ConfigDocument& document, const std::string& key, const T& default_value) {
  const ConfigAttribute* attribute = document.find(key);
  return attribute ? static_cast<T>(*attribute) : default_value;
}

// The element names of a section path, outermost first.
std::vector<std::string> split_section(const std::string& section) {
  std::vector<std::string> elements;
  std::size_t start = 0;
  for (std::size_t slash; (slash = section.find('/', start)) != std::string::npos; start = slash + 1)
    elements.push_back(section.substr(start, slash - start));
  elements.push_back(section.substr(start));
  return elements;
}

bool is_name_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; }

bool is_name_char(unsigned char c) { return is_name_start(c) || std::isdigit(c) || c == '-' || c == '.'; }

// Whether the text can stand as an element or attribute name in the file.
bool is_xml_name(const std::string& text) {
  return !text.empty() && is_name_start(static_cast<unsigned char>(text.front())) &&
         std::all_of(text.begin(), text.end(), [](char c) { return is_name_char(static_cast<unsigned char>(c)); });
}

// Whether every element name of the section path can stand in the file.
bool is_section_path(const std::string& section) {
  const std::vector<std::string> elements = split_section(section);
  return std::all_of(elements.begin(), elements.end(), is_xml_name);
}

// An element written twice (a hand edit, another tool) is one section. A
// reader of the format takes the first of such elements, as lookups always
// did, so the first value of a name holds; the later ones are dropped, so
// that a save writes each name once and the next start reads the value used.
// (Inside one element the parser itself keeps the last of a repeated name.)
bool holds(const ConfigDocument::Attributes& attributes, const std::string& name) {
  return std::any_of(attributes.begin(), attributes.end(),
                     [&](const ConfigDocument::Attribute& attribute) { return attribute.first == name; });
}

enum class LoadResult { unreadable, broken, complete };

LoadResult load_sections(ConfigDocument& document, const std::string& path) {
  document.sections.clear();
  xml::KiteXMLParser parser;
  if (!parser.Open(path)) return LoadResult::unreadable;
  Kite::XMLElement record;
  while (parser.next(record)) {
    if (record.kind != Kite::XMLElement::Start || record.attributes.empty()) continue;
    // The element's path without the root: "root/app" gives "app", a
    // top-level element its own name.
    std::string section = parser.narrow(record.path) + "/" + parser.narrow(record.value);
    section.erase(0, section.find('/') + 1);
    for (const auto& [wide_name, value] : record.attributes) {
      std::string name = parser.narrow(wide_name);
      // A name that the parser let through but that no file can hold would
      // be left out of the next save: it is not used now either.
      if (!is_section_path(section) || !is_xml_name(name)) {
        info_channel << "The configuration file " << path << " names " << section << "/@" << name
                     << ", which no configuration file can hold; it is dropped" << std::endl;
        continue;
      }
      auto& attributes = document.sections[section];
      if (holds(attributes, name)) {
        info_channel << "The configuration file " << path << " sets " << section << "/@" << name
                     << " more than once; its first value holds" << std::endl;
        continue;
      }
      attributes.emplace_back(std::move(name), ConfigAttribute(parser.narrow(value)));
    }
  }
  return parser.Failed() ? LoadResult::broken : LoadResult::complete;
}

// A user file that could not be read completely is moved aside before it is
// replaced, so that nothing of it is lost to the rewrite.
bool keep_aside_unless_complete(LoadResult result, const std::string& path) {
  // No file (a first start): nothing to keep.
  if (result == LoadResult::complete || !file_exists(path.c_str())) return true;
  if (platform::keep_aside(path)) {
    info_channel << "The user configuration file " << path << " could not be read whole; it is kept as " << path
                 << ".bad" << std::endl;
    return true;
  }
  info_channel << "Cannot keep the unreadable configuration file " << path << " aside" << std::endl;
  return false;
}

bool save_with_folders(const ConfigDocument& document, const std::string& path, const char* failure) {
  create_path_directories(path);
  if (document.save(path)) return true;
  info_channel << failure << std::endl;
  return false;
}

}  // namespace

bool ConfigDocument::load(const std::string& path) { return load_sections(*this, path) != LoadResult::unreadable; }

bool ConfigDocument::save(const std::string& path) const {
  std::string content = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  content.append(line_end).append("<root>").append(line_end);
  for (const auto& [section, attributes] : sections) {
    // A section read from nested elements ("a/b") is written nested again,
    // so that the file reads back as it was. A name that no file can hold
    // (added by code; a file's is dropped as it is read) is left out, with
    // what it names.
    if (!is_section_path(section)) continue;
    const std::vector<std::string> elements = split_section(section);
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) content.append("  <").append(elements[i]).append(">");
    content.append("  <").append(elements.back());
    for (const auto& [name, attribute] : attributes) {
      if (!is_xml_name(name)) continue;
      const std::string text = xml::escape_markup(attribute.text());
      content.append(line_end).append("    ").append(name).append("=\"").append(text).append("\"");
    }
    content.append("/>");
    for (std::size_t i = elements.size() - 1; i-- > 0;) content.append("</").append(elements[i]).append(">");
    content.append(line_end);
  }
  content.append("</root>").append(line_end);
  return platform::replace_file(path, content);
}

ConfigAttribute* ConfigDocument::find(const std::string& key) { return find_attribute(*this, key); }

const ConfigAttribute* ConfigDocument::find(const std::string& key) const { return find_attribute(*this, key); }

void ConfigDocument::add(const std::string& key, const std::string& text) {
  KeyParts parts;
  if (!split_key(key, parts)) raise_logic_error(CORVA_HERE, "A configuration key must have the form section/@name");
  sections[parts.section].emplace_back(parts.name, ConfigAttribute(text));
}

bool ConfigDocument::sync_values() {
  bool any = false;
  for (BasicConfigValue* value : values) any = value->sync() || any;
  return any;
}

template <>
bool ConfigDocument::get<bool>(const std::string& key, const bool& default_value) const {
  return read_as(*this, key, default_value);
}

template <>
int ConfigDocument::get<int>(const std::string& key, const int& default_value) const {
  return read_as(*this, key, default_value);
}

template <>
float ConfigDocument::get<float>(const std::string& key, const float& default_value) const {
  return read_as(*this, key, default_value);
}

template <>
std::string ConfigDocument::get<std::string>(const std::string& key, const std::string& default_value) const {
  const ConfigAttribute* attribute = find(key);
  return attribute ? attribute->text() : default_value;
}

namespace {

template <typename T>
void set_value(ConfigDocument& document, const std::string& key, const T& value) {
  ConfigAttribute text;
  text = value;
  if (ConfigAttribute* attribute = document.find(key))
    *attribute = text;
  else
    document.add(key, text.text());
}

}  // namespace

template <>
void ConfigDocument::set<bool>(const std::string& key, const bool& value) {
  // A changed bool is written as a digit, an added one as a word; both read
  // back alike.
  if (ConfigAttribute* attribute = find(key))
    *attribute = value ? "1" : "0";
  else
    add(key, value ? "true" : "false");
}

template <>
void ConfigDocument::set<int>(const std::string& key, const int& value) {
  set_value(*this, key, value);
}

template <>
void ConfigDocument::set<float>(const std::string& key, const float& value) {
  set_value(*this, key, value);
}

template <>
void ConfigDocument::set<std::string>(const std::string& key, const std::string& value) {
  set_value(*this, key, value);
}

void sync_application_config(const std::string& path) {
  ConfigDocument& document = application_config();
  const LoadResult loaded = load_sections(document, path);
  if (loaded == LoadResult::unreadable) info_channel << "Cannot load application configuration file" << std::endl;
  if (loaded == LoadResult::broken)
    info_channel << "The application configuration file " << path
                 << " could not be read whole; the declared defaults stand in for the rest" << std::endl;
  // The file belongs to the installation, whose folder may not be written:
  // the keys it lacks take their defaults in memory only.
  document.sync_values();
}

bool sync_user_config(const std::string& user_path, const std::string& fallback_path) {
  ConfigDocument& document = user_config();
  LoadResult loaded = load_sections(document, user_path);
  const LoadResult at_user_path = loaded;
  if (loaded == LoadResult::unreadable) loaded = load_sections(document, fallback_path);
  if (loaded == LoadResult::unreadable) info_channel << "Cannot load user configuration file" << std::endl;
  document.sync_values();
  // A user without a folder of their own: the settings hold for this run only.
  if (user_path.empty()) return false;
  return keep_aside_unless_complete(at_user_path, user_path) &&
         save_with_folders(document, user_path, "Cannot save user configuration file");
}

}  // namespace corva::kite

#include "core/data_paths.hpp"

#include <locale>

#include "corva/LogChannel.hpp"
#include "corva/kite/xml/ValueMap.hpp"

namespace corva::tidewell::core {

static LogChannel channel("core.DataPaths", log_channel_error, 0);

namespace {

std::string& data_folder() {
  static std::string folder;
  return folder;
}

std::string& lang_data_folder() {
  static std::string folder;
  return folder;
}

constexpr std::size_t max_folder_name_length = 32;

// The value becomes a folder and an archive name, so it must be one plain
// name: no separators, no dots (hence no ".."), nothing the shell or the
// archive keys treat specially.
bool is_plain_folder_name(const std::string& name) {
  if (name.size() > max_folder_name_length) return false;
  for (const char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '_') return false;
  }
  return true;
}

// Reads the value once it is there; an empty value counts as not yet read,
// so a missing file, attribute or refused value is looked for again next time.
const std::string& read_once(std::string& cached, const char* file, const char* key) {
  if (!cached.empty()) return cached;
  const kite::xml::ValueMap document(file);
  if (!document.is_loaded()) return cached;
  const std::string value = document.get(key);
  if (is_plain_folder_name(value)) {
    cached = value;
  } else {
    channel << "Refused " << key << " of " << file << ": '" << value
                    << "' is not a folder name (letters, digits, '-' and '_', at most 32 characters)" << std::endl;
  }
  return cached;
}

std::string xml_language_prefix() { return xml_folder() + "-" + language_code(); }

}  // namespace

std::string data_path(const std::string& rel) { return data_folder() + rel; }

std::string lang_data_path(const std::string& rel) { return lang_data_folder() + rel; }

void set_data_folder(const std::string& folder) {
  data_folder() = folder;
  normalize_folder_path(data_folder());
}

void set_lang_data_folder(const std::string& folder) {
  lang_data_folder() = folder;
  normalize_folder_path(lang_data_folder());
}

void normalize_folder_path(std::string& folder) {
  const std::locale global;
  for (char& c : folder) c = std::tolower(c, global);
  if (!folder.empty() && folder.back() != '/') folder += '/';
}

const std::string& xml_folder() {
  static const std::string folder = "xml";
  return folder;
}

const std::string& properties_xml_path() {
  static const std::string path = xml_folder() + "/properties.xml";
  return path;
}

const std::string& resources_xml_path() {
  static const std::string path = xml_folder() + "/resources.xml";
  return path;
}

const std::string& lang_properties_xml_path() {
  static const std::string path = xml_language_prefix() + "/properties_" + language_code() + ".xml";
  return path;
}

const std::string& lang_resources_xml_path() {
  static const std::string path = xml_language_prefix() + "/resources_" + language_code() + ".xml";
  return path;
}

const std::string& lang_strings_xml_path() {
  static const std::string path = xml_language_prefix() + "/" + language_code() + ".xml";
  return path;
}

const std::string& language_code() {
  static std::string code;
  return read_once(code, "language_id.xml", "language/@lang");
}

const std::string& publisher_folder() {
  static std::string folder;
  return read_once(folder, "publisher.xml", "path/@folder");
}

}  // namespace corva::tidewell::core

/*
 * Stores the process-wide settings that the skins are built from and gives them out by reference.
 * There is no locking, so setting a value while another thread reads it is a data race. Two
 * helpers work on paths: set_data_root() completes the root with a separator, and insert_suffix()
 * derives a language's file name from a shared one.
 */
#include "corva/kite/gui/skin_settings.hpp"

#include "corva/paths.hpp"

namespace corva::kite {

namespace {

// Each text setting is made on first use, so that static initialisers of
// other units may already set or read it.
std::string& skin_properties() {
  static std::string value;
  return value;
}
std::string& common_properties() {
  static std::string value;
  return value;
}
std::string& language() {
  static std::string value;
  return value;
}
std::string& text_document() {
  static std::string value;
  return value;
}
std::string& resources() {
  static std::string value = "properties/resources.xml";
  return value;
}
std::string& language_resources() {
  static std::string value;
  return value;
}
std::string& root() {
  static std::string value = "data/";
  return value;
}

bool load_on_demand = false;
math::Point2<int> stored_screen_size(0, 0);

bool ends_in_separator(const std::string& text) {
  // The empty test has to come first, as back() is undefined on an empty string.
  return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

}  // namespace

void set_skin_properties_path(const std::string& path) { skin_properties() = path; }
// The reference is to the stored string itself, so one that a caller keeps shows later changes;
// copy it to hold on to a value.
const std::string& skin_properties_path() { return skin_properties(); }

void set_common_properties_path(const std::string& path) { common_properties() = path; }
const std::string& common_properties_path() { return common_properties(); }

void set_skin_language(const std::string& code) { language() = code; }
const std::string& skin_language() { return language(); }

void set_text_document_path(const std::string& path) { text_document() = path; }
const std::string& text_document_path() { return text_document(); }

void set_resources_path(const std::string& path) { resources() = path; }
const std::string& resources_path() { return resources(); }

void set_language_resources_path(const std::string& path) { language_resources() = path; }
const std::string& language_resources_path() { return language_resources(); }

// An empty root stays empty: paths are then taken as they stand.
void set_data_root(const std::string& value) {
  // "data" is stored as "data/", while "data/" and "data\" stay as given. Callers can therefore
  // append a relative path directly.
  root() = value.empty() || ends_in_separator(value) ? value : value + "/";
}
const std::string& data_root() { return root(); }

void set_load_on_demand(bool on_demand) { load_on_demand = on_demand; }
bool is_load_on_demand() { return load_on_demand; }

void set_screen_size(int width, int height) { stored_screen_size = math::Point2<int>(width, height); }
const math::Point2<int>& screen_size() { return stored_screen_size; }

std::string insert_suffix(const std::string& path, const std::string& suffix) {
  // Counts back from the end by the extension's length. With ".xml" as the extension,
  // "properties/resources.xml" is cut at 24 - 4 = 20, and the suffix "de" gives
  // "properties/resources_de.xml". An empty extension puts the cut at the end.
  const std::size_t extension_start = path.size() - split_path(path).extension.size();
  return path.substr(0, extension_start) + "_" + suffix + path.substr(extension_start);
}

}  // namespace corva::kite

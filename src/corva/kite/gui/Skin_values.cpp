/*
 * Turns the attribute texts of a Skin into strings, numbers, points, sizes, colours, flags, file
 * paths, fonts and particle settings. The getters for single values first ask a KitePropertyHolder
 * for a property held by the editor and return that if there is one. Otherwise raw_value() takes
 * the text from impl_->values under the key "element/@name", the getter parses it, and the result
 * is handed to the holder. The getters for paths, fonts and particles build on value(), and so
 * follow the same order.
 */
#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>

#include "corva/Exception.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/gui/SkinImpl.hpp"
#include "corva/kite/gui/skin_attribute_names.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/kite_property_text.hpp"
#include "corva/kite/particles/ParticleSettings.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "corva/kite/properties/property_text.hpp"
#include "corva/string_conversions.hpp"
#include "engine/pak_file.hpp"

namespace corva::kite {

namespace {

// The effective text of a property the editor holds for the holder's element,
// or null.
const properties::Property* edited(const KitePropertyHolder& holder, const std::string& name) {
  return holder.properties() == nullptr ? nullptr : holder.properties()->find_property(name);
}

// Integers as stream extraction reads them, each followed by exactly one
// character of any kind, up to `most` of them; answers how many were read.
int read_number_list(const std::string& text, int* numbers, int most) {
  // For "10; 20" the first pass reads 10 and drops the semicolon, and the second skips the blank
  // and reads 20. "10;;20" stops after 10, since the second semicolon is no number.
  std::istringstream in(text);
  // The classic locale keeps the digits' meaning independent of the global locale, which may group
  // thousands or use a decimal comma.
  in.imbue(std::locale::classic());
  int count = 0;
  while (count < most && in >> numbers[count]) {
    ++count;
    in.get();
  }
  return count;
}

template <class Pair>
Pair pair_of(const std::string& text) {
  // Room for three numbers, so that a surplus one is noticed: "1;2;3" counts 3 and gives the
  // default pair, just as "1" does.
  int numbers[3] = {};
  return read_number_list(text, numbers, 3) == 2 ? Pair(numbers[0], numbers[1]) : Pair();
}

Kite::Color color_of(const std::string& text) {
  int numbers[5] = {};
  const int count = read_number_list(text, numbers, 5);
  // Fewer than three numbers give the default colour. "255;128;0" gets alpha 255, while a fourth
  // number replaces that alpha and a fifth is read but ignored.
  if (count < 3) return Kite::Color();
  return Kite::Color(numbers[0], numbers[1], numbers[2], count >= 4 ? numbers[3] : 255);
}

// The whole text as one floating-point number, with nothing before or after it.
bool cast_to_float(const std::string& text, float& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  float read = 0;
  // noskipws rejects a leading blank and the peek rejects anything left over, so " 1.5", "1.5px"
  // and an empty text all fail. `value` is written on success alone, which lets callers keep what
  // they had.
  if (!(in >> std::noskipws >> read) || in.peek() != std::char_traits<char>::eof()) return false;
  value = read;
  return true;
}

std::string lower_case(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// This must match the form of the keys in impl_->values; value_exist() takes the same form apart
// again.
std::string attribute_key(const std::string& path, const std::string& name) { return path + "/@" + name; }

}  // namespace

void report_cast_error(const std::string& path, const std::string& name) {
  const std::string message =
      "Attempt to read incorrect value of parameter '" + name + "' on a path '" + path + "'";
  raise_runtime_error(SourceLocation{__FILE__, __LINE__, "corva::kite::report_cast_error"}, message.c_str());
}

// Reads the loaded values alone, without asking the editor. An attribute that is present but empty
// returns an empty text, not default_text, and is not reported as a miss.
std::string Skin::raw_value(const std::string& path, const std::string& name, const std::string& default_text) const {
  const std::string key = attribute_key(path, name);
  const auto found = impl_->values.find(key);
  if (found != impl_->values.end()) return narrow_string(found->second);
  report_skin_miss(SkinMiss::value, key);
  return default_text;
}

std::string Skin::value(const std::string& path, const std::string& name, const std::string& default_text) {
  KitePropertyHolder holder(path, impl_->common);
  if (const properties::Property* property = edited(holder, name)) return property->value();
  const std::string text = raw_value(path, name, default_text);
  holder.value_text(name, text);
  return text;
}

bool Skin::try_value(const std::string& path, const std::string& name, std::string& text) {
  // Checked first, so an absent attribute leaves the caller's text untouched and value() is not
  // asked for it.
  if (!attribute_exist(path, name)) return false;
  text = value(path, name, std::string());
  return true;
}

math::Point2<int> Skin::position(const std::string& path) {
  KitePropertyHolder holder(path, impl_->common);
  if (const properties::Property* property = edited(holder, skin_attributes::position)) {
    return properties::to_point2(property->value());
  }
  // A missing or malformed text ends as the default point, and that default is handed to the
  // holder like a parsed one.
  const auto point = pair_of<math::Point2<int>>(raw_value(path, skin_attributes::position, std::string()));
  holder.get_point(skin_attributes::position, point);
  return point;
}

math::Dimensions2<int> Skin::dimensions(const std::string& path) {
  KitePropertyHolder holder(path, impl_->common);
  if (const properties::Property* property = edited(holder, skin_attributes::dimensions)) {
    math::Dimensions2<int> edited_dimensions;
    // The answer can be ignored: with fewer than two numbers edited_dimensions keeps its default
    // value. This parser also accepts surplus numbers, unlike pair_of().
    parse_dimensions(property->value(), edited_dimensions);
    return edited_dimensions;
  }
  const auto size = pair_of<math::Dimensions2<int>>(raw_value(path, skin_attributes::dimensions, std::string()));
  holder.get_dimensions(skin_attributes::dimensions, size);
  return size;
}

math::Vector2<int> Skin::offset(const std::string& path) {
  KitePropertyHolder holder(path, impl_->common);
  if (const properties::Property* property = edited(holder, skin_attributes::offset)) {
    const math::Point2<int> point = properties::to_point2(property->value());
    return math::Vector2<int>(point.x, point.y);
  }
  const auto vector = pair_of<math::Vector2<int>>(raw_value(path, skin_attributes::offset, std::string()));
  holder.get_vector(skin_attributes::offset, vector);
  return vector;
}

Kite::Color Skin::color(const std::string& path) {
  KitePropertyHolder holder(path, impl_->common);
  if (const properties::Property* property = edited(holder, skin_attributes::color)) {
    Kite::Color edited_color;
    parse_color(property->value(), edited_color);
    return edited_color;
  }
  const Kite::Color read = color_of(raw_value(path, skin_attributes::color, std::string()));
  holder.get_color(skin_attributes::color, read);
  return read;
}

// Shared by the getters with and without a default. The default covers a missing or unreadable
// text from the skin, but not an edited property: one that is no number goes to
// report_cast_error() even when has_default is true.
float Skin::float_variator_(const std::string& path, const std::string& name, bool has_default, float default_value) {
  const ProfileScope scope("Skin::float_variator_()");
  KitePropertyHolder holder(path, impl_->common);
  float number = 0;
  if (const properties::Property* property = edited(holder, name)) {
    if (!cast_to_float(property->value(), number)) report_cast_error(path, name);
    return number;
  }
  // cast_to_float() also fails on the empty text that stands for an absent attribute, so absent
  // and malformed values take the same branch.
  if (!cast_to_float(raw_value(path, name, std::string()), number)) {
    if (!has_default) report_cast_error(path, name);
    number = default_value;
  }
  holder.get_float(name, number);
  return number;
}

float Skin::float_variator(const std::string& path, const std::string& name) {
  return float_variator_(path, name, false, 0.0f);
}

float Skin::float_variator_or(const std::string& path, const std::string& name, float default_value) {
  return float_variator_(path, name, true, default_value);
}

int Skin::float_value(const std::string& path, const std::string& name) {
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int>(float_variator(path, name));
}

int Skin::float_value_or(const std::string& path, const std::string& name, int default_value) {
  // The default passes through float and back, which is exact for whole numbers up to 16777216 in
  // size.
  return static_cast<int>(float_variator_or(path, name, static_cast<float>(default_value)));
}

bool Skin::bool_value(const std::string& path, const std::string& name, bool default_value) {
  KitePropertyHolder holder(path, impl_->common);
  std::string text;
  if (const properties::Property* property = edited(holder, name)) {
    text = property->value();
  } else {
    text = raw_value(path, name, std::string());
    // An empty text, whether absent or written so, becomes the default before the holder gets it.
    // An edited property skips this step, so an empty one reads as false.
    if (text.empty()) text = properties::bool_text(default_value);
    holder.value_text(name, text);
  }
  // Case is ignored, so "True" holds, but "1" and "yes" are false.
  return lower_case(text) == "true";
}

std::string Skin::path(const std::string& element_path) {
  std::set<std::string> used_paths;
  return path_collecting(element_path, used_paths);
}

std::string Skin::path_collecting(const std::string& element_path, std::set<std::string>& used_paths) {
  // Plain joining, which relies on data_root() being empty or ending in a separator. The set
  // receives the attribute without the root.
  return data_root() + node_path(element_path, used_paths);
}

// The "path" attribute as it stands, put into the set.
std::string Skin::node_path(const std::string& element_path, std::set<std::string>& used_paths) {
  const std::string text = value(element_path, skin_attributes::path, std::string());
  used_paths.insert(text);
  return text;
}

ParticleSettings Skin::particle_settings(const std::string& element_path) {
  const std::string name = value(element_path, skin_attributes::psi, std::string());
  const std::string file = data_root() + name;
  // An absent name was told as an absent value already.
  if (!name.empty() && !Kite::PakFileExists(file.c_str())) report_skin_miss(SkinMiss::file, file);
  return load_particle_settings(file);
}

Kite::Font* Skin::font_by_id(const std::string& element_path) {
  const std::string id = value(element_path, skin_attributes::id, std::string());
  return id.empty() ? nullptr : font(id);
}

bool Skin::value_exist(const std::string& key) {
  const ProfileScope scope("Skin::value_exist()");
  const std::size_t at = key.rfind('@');
  if (at == std::string::npos) {
    raise_runtime_error(SourceLocation{__FILE__, __LINE__, "corva::kite::Skin::value_exist"},
                        "Invalid path at attempt to check up existence of attribute");
  }
  // In "a/b/@c" the '@' is at 4, so the first 3 characters, "a/b", are the element and the slash
  // is dropped. The test for 0 keeps at - 1 from wrapping around.
  const std::string element = key.substr(0, at == 0 ? 0 : at - 1);
  const std::string attribute = key.substr(at + 1);
  // Must come before the look-up in the manager, so that the look-up sees the properties as
  // migration leaves them.
  migrate_property(element, attribute, impl_->common);
  if (KitePropertyManager* manager = property_manager(impl_->common)) {
    const properties::Properties* group = manager->find_properties(element);
    if (group != nullptr && group->find_property(attribute) != nullptr) return true;
  }
  // A property held by the manager has already answered true above, even if the loaded values lack
  // the key.
  if (impl_->values.count(key) == 0) return false;
  KitePropertyHolder holder(element, impl_->common);
  // Asking for existence also hands the value to the holder, as value() would, so this query is
  // not free of side effects.
  holder.value_text(attribute, raw_value(element, attribute, std::string()));
  return true;
}

bool Skin::attribute_exist(const std::string& path, const std::string& name) {
  return value_exist(attribute_key(path, name));
}

}  // namespace corva::kite

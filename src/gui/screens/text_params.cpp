/*
 * Collects placeholder and value pairs and puts them into a text; the setters return the same
 * params for chaining.
 */
#include "gui/screens/text_params.hpp"

#include "corva/replace_all.hpp"

namespace corva::tidewell::gui {

TextParams& set_text_param(TextParams& params, const std::string& key, const std::string& value) {
  params[key] = value;
  return params;
}

TextParams& set_text_param_int(TextParams& params, const std::string& key, std::int32_t value) {
  return set_text_param(params, key, std::to_string(value));
}

std::string apply_text_params(std::string text, const TextParams& params) {
  // Keys are replaced one after another, so a value containing a later key has that key replaced
  // too.
  for (const auto& [key, value] : params) {
    // An empty key would match everywhere and replace nothing.
    if (!key.empty()) replace_all(text, key, value);
  }
  return text;
}

}  // namespace corva::tidewell::gui

#include "gui/common/text_params.hpp"

#include "corva/replace_all.hpp"

namespace corva::tidewell::gui {

namespace {

// Bounds a substitution whose replacements keep making the key again out of
// the value and the text around it ("ab" -> "bbaa" on "aab" grows for ever).
// Skin values are paths and names, far shorter than this.
constexpr std::size_t max_substituted_length = 1 << 16;

// Replaces the key and searches again from the first character, so a value
// that joins with its neighbours into the key is replaced in turn.
void replace_from_start(std::string& text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key)) {
    if (text.size() - key.size() + value.size() > max_substituted_length) return;
    text.replace(at, key.size(), value);
  }
}

}  // namespace

TextParams& set_text_param(TextParams& params, const std::string& key, const std::string& value) {
  params[key] = value;
  return params;
}

TextParams& set_text_param_int(TextParams& params, const std::string& key, std::int32_t value) {
  return set_text_param(params, key, std::to_string(value));
}

std::string apply_text_params(std::string text, const TextParams& params) {
  for (const auto& [key, value] : params) {
    // An empty key would match everywhere and replace nothing.
    if (key.empty()) continue;
    // Searched again from the start, a value holding its own key would be
    // replaced for ever: it is inserted once instead.
    if (value.find(key) != std::string::npos)
      replace_all(text, key, value);
    else
      replace_from_start(text, key, value);
  }
  return text;
}

}  // namespace corva::tidewell::gui

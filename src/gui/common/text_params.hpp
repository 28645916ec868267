#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace corva::tidewell::gui {

// Placeholders of skin values ("%state%", "%animation_n%") with their
// replacements, applied in ascending order of the placeholders.
using TextParams = std::map<std::string, std::string>;

// Each sets one entry, overwriting an earlier one, and returns the map so
// that calls can be chained.
TextParams& set_text_param(TextParams& params, const std::string& key, const std::string& value);
// The value in plain decimal: no padding, no digit grouping.
TextParams& set_text_param_int(TextParams& params, const std::string& key, std::int32_t value);

// The text with every occurrence of each key replaced by its value, keys in
// map order, so a value holding a later key is replaced again. After each
// replacement the key is searched again from the first character ("%k%k%"
// with "%k%" -> "%" ends as "%"); a value that holds its own key is inserted
// once at each occurrence instead, and a text that the replacements would
// grow past 64 KiB keeps its remaining occurrences.
std::string apply_text_params(std::string text, const TextParams& params);

}  // namespace corva::tidewell::gui

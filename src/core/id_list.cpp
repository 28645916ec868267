/*
 * Cuts an id text into its pieces in one pass from left to right.
 */
#include "core/id_list.hpp"

namespace corva::tidewell::core {

std::vector<std::string> split_id_list(const std::string& text) {
  std::vector<std::string> ids;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of(", ", start);
    const auto stop = end == std::string::npos ? text.size() : end;
    // Two separators in a row leave stop equal to start, so "a, b" gives just a and b.
    if (stop > start) {
      ids.push_back(text.substr(start, stop - start));
    }
    start = stop + 1;
  }
  return ids;
}

}  // namespace corva::tidewell::core

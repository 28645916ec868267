/*
 * Collects the paths of a numbered node series by probing the document until a number is missing.
 */
#include "core/numbered_holders.hpp"

#include "core/document_holders.hpp"
#include "corva/kite/KitePropertyManager.hpp"

namespace corva::tidewell::core {

std::vector<std::string> numbered_holder_paths(const std::string& document_id, const std::string& prefix) {
  std::vector<std::string> paths;
  // Counting starts at 1, so a node numbered 00000 is not seen.
  for (int n = 1;; ++n) {
    std::string path = prefix + kite::format_5_digits(n);
    if (!has_holder(document_id, path)) {
      return paths;
    }
    paths.push_back(std::move(path));
  }
}

}  // namespace corva::tidewell::core

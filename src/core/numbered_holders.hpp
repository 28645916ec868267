#pragma once

#include <string>
#include <vector>

namespace corva::tidewell::core {

// The paths of a numbered series of holders ("task.", "wave."): prefix +
// "00001", prefix + "00002" ... that the document registered under the id
// has, up to the first missing number (a gap ends the series). The holders
// are looked up, never created.
std::vector<std::string> numbered_holder_paths(const std::string& document_id, const std::string& prefix);

}  // namespace corva::tidewell::core

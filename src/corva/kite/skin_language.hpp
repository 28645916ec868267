#pragma once

#include <string>

namespace corva::kite {

// The language code of the skins, given before they are created; empty until
// set. The resource path remapping reads it at every call.
void set_skin_language(const std::string& language);
const std::string& skin_language();

}  // namespace corva::kite

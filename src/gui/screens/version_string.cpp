/*
 * Joins version and build into one text: 2.1 and 7 give 2.1(7).
 */
#include "gui/screens/version_string.hpp"

#include "corva/kite/utils/utils.hpp"

namespace corva::tidewell {

std::string version_string() { return std::string(kite::product_version()) + "(" + kite::build_version() + ")"; }

}  // namespace corva::tidewell

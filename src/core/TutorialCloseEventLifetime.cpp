#include "core/TutorialCloseEventLifetime.hpp"

#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/properties/Properties.hpp"

namespace corva::tidewell::core {

// Looked up first, so that an action without the attribute does not gain one
// in the properties document.
bool TutorialCloseEventLifetime::load(kite::KitePropertyHolder& holder) {
  const properties::Properties* group = holder.properties();
  if (group != nullptr && group->find_property("lifetime") != nullptr) {
    lifetime_ = holder.get_float("lifetime", lifetime_);
  }
  return true;
}

}  // namespace corva::tidewell::core

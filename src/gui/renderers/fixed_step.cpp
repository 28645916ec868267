/*
 * Reads the configured step anew at each call and replaces zero, negative, infinite and NaN values
 * with a default.
 */
#include "gui/renderers/fixed_step.hpp"

#include <cmath>

#include "corva/kite/config_keys.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr float default_step = 0.02f;

}  // namespace

float fixed_step() {
  const float step = kite::config_keys::app_dt.value();
  return step > 0.0f && std::isfinite(step) ? step : default_step;
}

}  // namespace corva::tidewell::gui

/*
 * Hands over a mini game's result by emptying the stored callback before calling it.
 */
#include "gui/controllers/MiniGameBase.hpp"

#include <utility>

namespace corva::tidewell::gui {

void MiniGameBase::report_result(float result) {
  auto callback = std::exchange(result_callback_, nullptr);
  if (callback) callback(result);
}

}  // namespace corva::tidewell::gui

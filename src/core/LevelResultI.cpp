#include "core/LevelResultI.hpp"

#include "corva/Exception.hpp"

namespace corva::tidewell::core {

// Results of different classes have no order; a results file that mixes them
// in one table ends its load here instead of corrupting the table's order.
void raise_level_result_mismatch() {
  corva::raise_runtime_error(CORVA_HERE, "Attempt to compare level results of different classes");
}

}  // namespace corva::tidewell::core

#pragma once

#include "corva/io/Object.hpp"

namespace corva::tidewell::core {

// The comparable outcome of one completed level. Both comparisons take a
// result of the same class; one of another class raises "Attempt to compare
// level results of different classes".
class LevelResultI : public corva::io::Object {
 public:
  ~LevelResultI() override = default;

  virtual bool equal(const LevelResultI& other) const = 0;
  // True when the other result is better.
  virtual bool less(const LevelResultI& other) const = 0;
};

// Raises the failure of a comparison with a result of another class.
[[noreturn]] void raise_level_result_mismatch();

// The other result as the caller's own class, raising when it is not.
template <class T>
const T& same_result_class(const LevelResultI& other) {
  const T* same = dynamic_cast<const T*>(&other);
  if (!same) raise_level_result_mismatch();
  return *same;
}

}  // namespace corva::tidewell::core

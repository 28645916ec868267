#pragma once

#include "corva/LogLevels.hpp"

namespace corva_test {

// Puts the level records back as the program started them: "!" and "*" as
// they were, every other record a copy of "*" with the settings file applied.
class LogLevelsGuard {
 public:
  LogLevelsGuard();
  ~LogLevelsGuard();

 private:
  corva::LogLevels global_;
  corva::LogLevels defaults_;
};

}  // namespace corva_test

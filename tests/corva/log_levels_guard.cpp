/*
 * Copies the two shared level records when built and writes them back when destroyed, so a test's
 * settings end with its scope.
 */
#include "corva/log_levels_guard.hpp"

#include "corva/log_settings.hpp"
#include "corva/log_test_support.hpp"
#include "support/ProcessLogFolder.hpp"
#include "support/TempFolder.hpp"

#include <sstream>

namespace corva_test {

LogLevelsGuard::LogLevelsGuard() : global_(corva::log_global_levels()), defaults_(corva::log_default_levels()) {}

LogLevelsGuard::~LogLevelsGuard() {
  corva::log_global_levels() = global_;
  corva::log_default_levels() = defaults_;
  corva::apply_log_levels_to_all(defaults_);
  // Must come last: copying the defaults to every record overwrites what the settings file had
  // set.
  std::istringstream settings(
      test_support::read_file(test_support::process_log_folder() + "/corva_tests.log.ini"));
  corva::parse_log_settings(settings);
}

}  // namespace corva_test

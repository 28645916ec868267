/*
 * Keeps one language string for the whole process, created empty on first use.
 */
#include "corva/kite/skin_language.hpp"

namespace corva::kite {

namespace {

std::string& stored_language() {
  static std::string language;
  return language;
}

}  // namespace

void set_skin_language(const std::string& language) { stored_language() = language; }

const std::string& skin_language() { return stored_language(); }

}  // namespace corva::kite

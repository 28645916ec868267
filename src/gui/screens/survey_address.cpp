/*
 * Scans a shortcut file line by line and stops at the first address.
 */
#include "gui/screens/survey_address.hpp"

#include <fstream>

namespace corva::tidewell::gui {

std::string read_survey_address(const std::string& file) {
  // Binary mode leaves line ends untouched, so the CR is handled below alike on every platform.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) == 0) return line.substr(4);
  }
  return {};
}

}  // namespace corva::tidewell::gui

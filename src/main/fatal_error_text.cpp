/*
 * Builds the closing message by cutting the error's text at its first line break: the part before
 * it opens the message and the rest goes under the details.
 */
#include "main/fatal_error_text.hpp"

namespace corva::tidewell {

namespace {

const char general_player_line[] =
    "Coralvane met an error it cannot recover from and has to close. Please start it again; if this happens "
    "again, reinstall the game.";

}  // namespace

std::string fatal_error_text(const std::string& error_text, const std::string& type_name,
                             const std::string& log_file) {
  const std::size_t line_end = error_text.find('\n');
  // A break at position 0 would leave an empty opening, so such a text gets the general line and
  // is kept whole as detail.
  const bool has_player_line = line_end != std::string::npos && line_end > 0;
  std::string text = has_player_line ? error_text.substr(0, line_end) : general_player_line;
  text.append("\n\nDetails (").append(type_name).append("):\n");
  text.append(has_player_line ? error_text.substr(line_end + 1) : error_text);
  if (!log_file.empty()) text.append("\n\nThe log file: ").append(log_file);
  return text;
}

}  // namespace corva::tidewell

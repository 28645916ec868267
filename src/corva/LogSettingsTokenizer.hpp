#pragma once

#include <istream>
#include <string>

namespace corva {

// One token of the log settings text.
struct LogSettingsToken {
  enum Kind : int {
    nothing = 0,
    error_keyword = 1,
    warning_keyword = 2,
    info_keyword = 3,
    section = 4,
    comment = 6,
    value = 7,
    hash_line = 8,
    end = 9,
  };
  Kind kind = end;
  std::string text;
};

// Splits log settings text into tokens. Characters of no meaning become
// "nothing" tokens one by one; "+=" and "-=" raise "NOT IMPLEMENTED".
class LogSettingsTokenizer {
 public:
  explicit LogSettingsTokenizer(std::istream& in) : in_(in) {}

  LogSettingsToken next();

  // The number of a value text: "-*" gives -2147483647, "+*" INT_MAX, any
  // other text its leading decimal integer (0 when it has none).
  static int int_value(const std::string& text);

 private:
  std::string rest_of_line();
  std::string section_name();
  void skip_letters();

  std::istream& in_;
};

// Reads a value after "=", "+" or "-": sign is the sign already read ('+',
// '-') or 0. Gives "+*", "-*", "*" or the sign followed by digits.
std::string read_log_level_value(std::istream& in, char sign);

}  // namespace corva

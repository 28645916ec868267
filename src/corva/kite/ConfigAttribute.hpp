#pragma once

#include <string>

namespace corva::kite {

// The value of one configuration attribute, held as windows-1251 text and
// converted on demand.
class ConfigAttribute {
 public:
  ConfigAttribute() = default;
  explicit ConfigAttribute(std::string text) : text_(std::move(text)) {}

  ConfigAttribute& operator=(const std::string& text);
  ConfigAttribute& operator=(const char* text) { return *this = std::string(text); }
  // Decimal.
  ConfigAttribute& operator=(int value);
  // General notation with 9 significant digits, so the float reads back
  // exactly (0.02 is written as 0.0199999996).
  ConfigAttribute& operator=(float value);
  // "true" or "false".
  ConfigAttribute& operator=(bool value);

  // The whole text must be a decimal integer with an optional sign and no
  // white space; otherwise "Cannot convert value to Int" is raised.
  explicit operator int() const;
  // The whole text must be a decimal floating-point number (optional sign,
  // digits, optional fraction and exponent) without white space; otherwise
  // "Cannot convert value to float" is raised.
  explicit operator float() const;
  // True for "true" and "1", false for every other text; never fails.
  explicit operator bool() const { return text_ == "true" || text_ == "1"; }

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace corva::kite

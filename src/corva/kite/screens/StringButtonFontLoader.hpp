#pragma once

#include <string>

namespace corva::kite {

// Turns the font names of a string button's style into the button's normal,
// active and disabled fonts.
class StringButtonFontLoader {
 public:
  virtual ~StringButtonFontLoader() = default;
  virtual void load_normal_font(const std::string& name) = 0;
  virtual void load_active_font(const std::string& name) = 0;
  virtual void load_disabled_font(const std::string& name) = 0;
};

}  // namespace corva::kite

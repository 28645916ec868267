#pragma once

#include <string>

#include "corva/kite/screens/StaticString.hpp"

namespace corva::tidewell::gui {

// The line in which a screen says, for a few seconds, why a click bought
// nothing. Its place and size are the common skin's at its path, its font
// and colour the language skin's; it takes no input. Its owner adds it to
// the screen and advances it every frame.
class RefusalLine : public kite::StaticString {
 public:
  explicit RefusalLine(const std::string& skin_path);

  // The language text at the path, centred in the line, for a few seconds.
  void show(const std::string& text_path);
  // Takes the line away at once: what it said no longer holds.
  void clear();
  void advance(float seconds);

 private:
  float seconds_left_ = 0.0F;
};

}  // namespace corva::tidewell::gui

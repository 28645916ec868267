#pragma once

#include <string>

namespace Kite {

// Hears what a Flash movie tells its widget. The strings are multibyte text in
// the ANSI code page.
class FlashListener {
 public:
  virtual ~FlashListener() = default;
  virtual void FlashMovieEnded(int id) = 0;
  virtual void FlashCommand(int id, const std::string& command, const std::string& arguments) = 0;
};

}  // namespace Kite

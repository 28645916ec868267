/*
 * Cuts the program's name off the process's command line and splits what follows into switches in
 * one pass, handing each to a callback.
 */
#include "engine/command_line.hpp"

#include "platform/process.hpp"

namespace Kite {

std::string CommandLineSwitches() {
  const std::string line = platform::command_line();
  std::size_t start = 0;
  // A quoted program name may hold blanks, so the search for the separating blank starts after its
  // closing quote.
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    start = close == std::string::npos ? line.size() : close + 1;
  }
  const std::size_t blank = line.find(' ', start);
  return blank == std::string::npos ? std::string() : line.substr(blank + 1);
}

void ForEachCommandLineSwitch(const std::string& text,
                              const std::function<void(const std::string& name, const std::string& value)>& take) {
  std::string name;
  std::string value;
  bool quoted = false;
  bool afterEquals = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool ends = i + 1 == text.size();
    if (c == '"') {
      quoted = !quoted;
      if (!quoted) ends = true;
    } else if (c == ' ' && !quoted) {
      ends = true;
    } else if (c == '=') {
      afterEquals = true;
    } else {
      (afterEquals ? value : name) += c;
    }
    // For -a="b c" -d the closing quote reports "-a" with "b c"; the blank after it finds an empty
    // name and reports nothing.
    if (ends && !name.empty()) {
      take(name, value);
      name.clear();
      value.clear();
      afterEquals = false;
    }
  }
}

}  // namespace Kite

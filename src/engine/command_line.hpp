#pragma once

#include <functional>
#include <string>

// The process's command line, split as the application reads it.
namespace Kite {

// What follows the program's name on the process's command line.
std::string CommandLineSwitches();

// Calls take with each switch of the text, in order: its name and the value
// after its "=" (empty without one). Switches are separated by blanks; a
// blank within double quotes belongs to the switch.
void ForEachCommandLineSwitch(const std::string& text,
                              const std::function<void(const std::string& name, const std::string& value)>& take);

}  // namespace Kite

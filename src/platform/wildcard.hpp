#pragma once

#include <string_view>

namespace platform {

// Whether a file name matches a search pattern by the original platform's
// rules, ignoring letter case (ANSI upper case):
// - "*" matches any run of characters, "?" any one character but a "." and
//   may also match nothing at a "." or at the end ("a?" matches "a");
// - "*" directly before a "." stops at the name's last "." ("*.txt");
// - a "." before "*" or "?" or at the end of the pattern also matches the end
//   of a name without a dot, so "*.*" matches every name, "name.*" matches
//   "name" and "*." matches the names without a dot.
// Only the last path component is a pattern; names are ANSI text.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Whether a pattern holds "*" or "?".
bool has_wildcards(std::string_view pattern);

}  // namespace platform

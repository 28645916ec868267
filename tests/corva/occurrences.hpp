#pragma once

#include <string>

// How many times piece stands in text, counting non-overlapping places.
inline int occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

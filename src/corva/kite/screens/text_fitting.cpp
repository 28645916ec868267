/*
 * Shortens a line by dropping characters from its end, measuring each time with the dots already
 * added.
 */
#include "corva/kite/screens/text_fitting.hpp"

#include "engine/Font.hpp"

namespace corva::kite {

std::wstring cut_to_width(Kite::Font& font, const std::wstring& text, int width) {
  if (font.StringWidth(text) <= width) return text;
  std::wstring kept = text;
  while (!kept.empty()) {
    kept.pop_back();
    if (font.StringWidth(kept + L"...") <= width) break;
  }
  return kept + L"...";
}

}  // namespace corva::kite

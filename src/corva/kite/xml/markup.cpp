/*
 * Escapes narrow and wide text through one template and one table of entities. Each source
 * character is looked up once, so the ampersand of an inserted entity is not escaped again.
 */
#include "corva/kite/xml/markup.hpp"

namespace corva::kite::xml {

namespace {

const char* entity_of(wchar_t c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '\'':
      return "&apos;";
    case '\n':
      return "&cr;";
    default:
      return nullptr;
  }
}

template <typename Char>
std::basic_string<Char> escape(const std::basic_string<Char>& text) {
  std::basic_string<Char> out;
  out.reserve(text.size());
  for (const Char c : text) {
    // A narrow byte above 0x7F matches no case even where char is signed, so windows-1251 letters
    // pass through unchanged.
    const char* entity = entity_of(static_cast<wchar_t>(c));
    if (entity == nullptr) {
      out += c;
      continue;
    }
    while (*entity != 0) out += static_cast<Char>(*entity++);
  }
  return out;
}

}  // namespace

std::string escape_markup(const std::string& text) { return escape(text); }
std::wstring escape_markup(const std::wstring& text) { return escape(text); }

}  // namespace corva::kite::xml

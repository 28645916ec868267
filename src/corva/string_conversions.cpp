#include "corva/string_conversions.hpp"

#include "platform/code_page.hpp"

namespace corva {

// Each conversion runs the Windows way in two passes: the first measures, the
// second converts into a text of its own, which replaces the output only when
// complete. An empty text converts to an empty text.

int wide_to_multibyte(const wchar_t* text, int count, std::string& out, unsigned code_page) {
  if (count == 0) {
    out.clear();
    return 0;
  }
  const int size = platform::wide_chars_to_multibyte(code_page, text, count, nullptr, 0);
  if (size <= 0) return -1;
  std::string converted(static_cast<std::size_t>(size), '\0');
  if (platform::wide_chars_to_multibyte(code_page, text, count, converted.data(), size) != size) return -1;
  out.swap(converted);
  return size;
}

int multibyte_to_wide(const char* text, int count, std::wstring& out) {
  if (count == 0) {
    out.clear();
    return 0;
  }
  const int size = platform::multibyte_to_wide_chars(platform::cp_acp, text, count, nullptr, 0);
  if (size <= 0) return -1;
  std::wstring converted(static_cast<std::size_t>(size), L'\0');
  if (platform::multibyte_to_wide_chars(platform::cp_acp, text, count, converted.data(), size) != size) return -1;
  out.swap(converted);
  return size;
}

std::string narrow_string(const std::wstring& text) {
  std::string narrow;
  wide_to_multibyte(text.data(), static_cast<int>(text.size()), narrow, platform::cp_acp);
  return narrow;
}

std::wstring widen_string(const std::string& text) {
  std::wstring wide;
  multibyte_to_wide(text.data(), static_cast<int>(text.size()), wide);
  return wide;
}

std::wstring to_wstring(int value) {
  // Filled from the end; the magnitude is taken unsigned so that INT_MIN fits.
  wchar_t digits[19];
  wchar_t* start = digits + 19;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--start = L'-';
  return std::wstring(start, digits + 19);
}

}  // namespace corva

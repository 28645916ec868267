#pragma once

#include <cstdarg>
#include <string>

// The engine's string case and width conversions, number parsing and
// formatting, printf-style formatting and XML entity decoding. Narrow strings
// are bytes; wide strings hold 16-bit characters.
namespace Kite {

std::string UpperCase(const std::string& text);
std::wstring UpperCaseWide(const std::wstring& text);
std::string LowerCase(const std::string& text);

// Each byte becomes the character of the same value; no code page is applied.
std::wstring WidenBytes(const std::string& bytes);
void WidenBytes(const std::string& bytes, std::wstring* out);

// The runtime's wide-to-multibyte conversion in the "C" locale of the original
// platform: characters up to 255 become the byte of the same value; a string
// holding any other character cannot be converted and gives an empty string.
void NarrowString(const std::wstring& text, std::string* out);
std::string NarrowStringCopy(const std::wstring& text);

std::string TrimSpaces(const std::string& text);

// Decimal, or hexadecimal after "0x"/"0X"; an optional leading "-". On any other
// character the result is 0 and false is returned.
bool ParseInt(const std::string& text, int* result);
bool ParseIntWide(const std::wstring& text, int* result);
// An optional "-", digits, an optional "." and fraction digits; no exponent.
bool ParseDecimalWide(const std::wstring& text, double* result);

// "1,234,567"; a negative value gives an empty string.
std::wstring GroupThousands(int value);

std::string FormatArgs(const char* format, va_list args);
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::wstring FormatArgsWide(const wchar_t* format, va_list args);
std::wstring FormatStringWide(const wchar_t* format, ...);

// The bytes that a text-mode file of the original platform held for the
// text: every line feed, one after a carriage return as well, became a
// carriage return and a line feed.
std::string TextModeLineEnds(const std::string& text);

// Replaces &lt; &amp; &gt; &quot; &apos; &nbsp; (a space) and &cr; (a line feed);
// any other "&name;" becomes a lone "&". There are no numeric references.
std::wstring DecodeXMLEntities(const std::wstring& text);

}  // namespace Kite

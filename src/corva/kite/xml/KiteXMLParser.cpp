/*
 * Converts what the engine's parser delivers into windows-1251 names and wide texts, choosing the
 * conversion by the active decoder.
 */
#include "corva/kite/xml/KiteXMLParser.hpp"

#include "corva/string_conversions.hpp"

namespace corva::kite::xml {

namespace {

// The byte decoder gives each byte as the character of the same number.
std::string file_bytes(const std::wstring& parsed) {
  std::string bytes(parsed.size(), '\0');
  for (std::size_t i = 0; i < parsed.size(); ++i) bytes[i] = static_cast<char>(parsed[i] & 0xFF);
  return bytes;
}

}  // namespace

KiteXMLParser::~KiteXMLParser() = default;

bool KiteXMLParser::reads_utf8() const { return ActiveDecoder() == Decoder::Utf8; }

bool KiteXMLParser::next(Kite::XMLElement& record) { return !stopped_ && ReadElement(&record); }

std::string KiteXMLParser::narrow(const std::wstring& parsed) const {
  return ActiveDecoder() == Decoder::Byte ? file_bytes(parsed) : narrow_string(parsed);
}

std::wstring KiteXMLParser::widen(const std::wstring& parsed) const {
  // Under the byte decoder the character 0xC0 is first turned back into the byte 0xC0 and then
  // widened as windows-1251 to U+0410; other decoders already deliver real wide text.
  return ActiveDecoder() == Decoder::Byte ? widen_string(file_bytes(parsed)) : parsed;
}

}  // namespace corva::kite::xml

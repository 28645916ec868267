#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/XMLElement.hpp"

namespace Kite {

struct PakFileHandle;

// The engine's streaming XML reader over one file opened through the pak-aware
// file functions. A small, tolerant subset of XML: start, empty-element and end
// tags with double-quoted or bare attribute values, text with a fixed set of
// entities, processing instructions and comments. Text is read as bytes, UTF-8
// or UTF-16 by the file's byte-order mark and kept as 16-bit units.
class XMLParser {
 public:
  enum class Decoder { Byte, Utf8, Utf16 };

  XMLParser();
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  bool Open(const std::string& fileName);
  // The next record; false at the end of the input or on an error (see Failed).
  bool ReadElement(XMLElement* element);

  bool Failed() const { return failed; }
  std::wstring ErrorText() const { return errorText; }
  int LineNumber() const { return lineNumber; }
  std::string FileName() const { return fileName; }

 protected:
  Decoder ActiveDecoder() const { return decoder; }

 private:
  using AttributeNode = std::map<std::wstring, std::wstring>::node_type;
  struct RecordState;

  bool Fail(const std::wstring& text);
  // The next character: a byte that stands for itself straight from the
  // chunk, anything else through TakeChar.
  bool NextChar(wchar_t* c) {
    if (pushback.empty() && chunkPos < chunkLen && StandsForItself(chunk[chunkPos])) {
      *c = chunk[chunkPos++];
      if (*c == L'\n') ++lineNumber;
      return true;
    }
    return TakeChar(c);
  }
  // Whether the byte is one whole character of the file: every byte of a
  // byte-for-byte file, ASCII in UTF-8.
  bool StandsForItself(std::uint8_t byte) const {
    return decoder == Decoder::Byte || (byte < 0x80 && decoder == Decoder::Utf8);
  }
  bool TakeChar(wchar_t* c);
  bool NextByte(std::uint8_t* byte);
  bool DecodeByte(wchar_t* c);
  bool DecodeUtf8(wchar_t* c, bool* error);
  bool DecodeUtf16(wchar_t* c);
  bool ReadUtf16Unit(std::uint16_t* unit);
  void TakeStartChar(XMLElement* element, RecordState& state, wchar_t c);
  void TakeRecordChar(XMLElement* element, RecordState& state, wchar_t c);
  void TakeRun(XMLElement* element, RecordState& state);
  void TakeTextRun(XMLElement* element, RecordState& state);
  void TakeQuotedRun(std::wstring& target, RecordState& state);
  void TakeNameRun(std::wstring& target, RecordState& state);
  void SkipSpaceRun();
  void StoreAttribute(XMLElement* element, std::wstring& key, std::wstring& value);
  void RecycleAttributes(XMLElement* element);
  void CloseStartTag(XMLElement* element, std::wstring& key, std::wstring& value, bool lastCharIsBareSlash);
  bool CloseEndTag(XMLElement* element);

  std::string fileName;
  std::wstring errorText;
  bool failed = false;
  int lineNumber = 0;
  PakFileHandle* file = nullptr;
  std::vector<wchar_t> pushback;  // read before the file; the last pushed comes first
  std::wstring currentPath;
  Decoder decoder = Decoder::Utf8;
  bool firstChar = false;
  bool byteSwap = false;

  // The file is read in chunks; the decoders take their bytes from here. The
  // chunk lies in the parser: a parser per document, and no allocation of a
  // block that large for each.
  std::array<std::uint8_t, 16384> chunk;
  std::size_t chunkPos = 0;
  std::size_t chunkLen = 0;

  // Kept from record to record so that reading allocates only while the
  // records grow: the attribute being read, the map nodes of the records
  // before, and room for decoding entities.
  std::wstring attributeKey;
  std::wstring attributeValue;
  std::vector<AttributeNode> spareAttributes;
  std::wstring decoded;
};

}  // namespace Kite

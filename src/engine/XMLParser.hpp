#pragma once

#include <cstdint>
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
  bool Fail(const std::wstring& text);
  bool TakeChar(wchar_t* c);
  bool NextByte(std::uint8_t* byte);
  bool DecodeByte(wchar_t* c);
  bool DecodeUtf8(wchar_t* c, bool* error);
  bool DecodeUtf16(wchar_t* c);
  bool ReadUtf16Unit(std::uint16_t* unit);
  void PushBack(const std::wstring& text);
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

  // The file is read in chunks; the decoders take their bytes from here.
  std::vector<std::uint8_t> chunk;
  std::size_t chunkPos = 0;
  std::size_t chunkLen = 0;
};

}  // namespace Kite

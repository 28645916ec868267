#pragma once

#include <string>

#include "engine/XMLParser.hpp"

namespace corva::kite::xml {

// The engine's parser as the configuration and XML documents read with it.
// A file without a byte-order mark is read byte for byte, each byte becoming
// the character of the same number; such files are windows-1251, so their
// texts are converted here from that code page.
class KiteXMLParser : public Kite::XMLParser {
 public:
  ~KiteXMLParser() override;

  bool reads_utf8() const;

  // The next record, until the end, an error or stop().
  bool next(Kite::XMLElement& record);
  // Ends reading for good, as a syntax error would.
  void stop() { stopped_ = true; }

  // A parsed text as windows-1251 bytes, and as wide text.
  std::string narrow(const std::wstring& parsed) const;
  std::wstring widen(const std::wstring& parsed) const;

 private:
  bool stopped_ = false;
};

}  // namespace corva::kite::xml

/*
 * Turns one file into a stream of XML records, each handed over in an XMLElement that the caller
 * reuses. Open picks a decoder from the first bytes and resets the reader; ReadElement then runs a
 * state machine over NextChar until a record is complete. Pushed-back characters are read before
 * the file, which lets the reader return a "<" or make up an end tag. The run methods take many
 * bytes from the chunk at once and must leave line count and record state as the character loop
 * would. The names of the open elements are kept in currentPath, against which end tags are
 * checked.
 */
#include "engine/XMLParser.hpp"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "engine/pak_file.hpp"
#include "engine/string_utilities.hpp"

namespace Kite {
namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;

bool IsAsciiSpace(std::uint8_t byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

// The standard wide classification, answered directly for ASCII.
bool IsSpace(wchar_t c) {
  if (c < 0x80) return IsAsciiSpace(static_cast<std::uint8_t>(c));
  return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// The length test comes first because the subtraction would wrap around for a text shorter than
// the suffix.
bool EndsWith(const std::wstring& text, const wchar_t* suffix, std::size_t length) {
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Appends bytes as the characters of the same numbers.
void AppendBytes(std::wstring& text, const std::uint8_t* first, const std::uint8_t* last) {
  const std::size_t size = text.size();
  text.resize(size + static_cast<std::size_t>(last - first));
  std::copy(first, last, text.begin() + static_cast<std::ptrdiff_t>(size));
}

// Entities are rare: a text without "&" is its own decoding.
void DecodeInPlace(std::wstring& text, std::wstring& scratch) {
  if (text.find(L'&') == std::wstring::npos) return;
  scratch = DecodeXMLEntities(text);
  text.swap(scratch);
}

// Characters with a meaning of their own in a name or an unquoted value.
bool EndsNameRun(std::uint8_t byte) {
  // Bytes from 0x80 up end the run because they may belong to a UTF-8 sequence or, in a byte file,
  // be white space. The character loop must see "/" and "?" itself, since they can change the kind
  // of record.
  return byte < 0x21 || byte >= 0x80 || byte == '"' || byte == '<' || byte == '>' || byte == '/' || byte == '?' ||
         byte == '=';
}

}  // namespace

// The state of one record while it is being read. The attribute being read
// lives in the parser, which keeps its room from record to record.
struct XMLParser::RecordState {
  bool quoted = false;
  // White space was seen but not yet acted on. In text it becomes one space before the next
  // character; in a start tag it may end the name or attribute before it. At the end of a record
  // it is dropped.
  bool spacePending = false;
  bool inAttributes = false;
  bool afterEquals = false;
  // Tells x="", whose value is finished though empty, from x= that still waits for its value.
  bool closingQuoteSeen = false;
  // The last character of the tag so far was a "/" outside quotes: only such
  // a slash can end an empty-element tag, so a quoted value may end in "/".
  bool lastCharIsBareSlash = false;
  std::wstring& key;
  std::wstring& value;

  // Where the next character of a start tag goes, once it has ended no
  // attribute: the element name, the attribute name or its value.
  std::wstring& StartTarget(XMLElement* element) { return !inAttributes ? element->value : afterEquals ? value : key; }
};

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() {
  if (file) PakFClose(file);
}

// Starts over on another file, so one parser can read several in turn. On failure the previous
// file is already closed, Failed() turns true and the line number is 0.
bool XMLParser::Open(const std::string& name) {
  if (file) PakFClose(file);
  chunkPos = chunkLen = 0;
  file = PakFOpen(name.c_str(), "r");
  if (!file) {
    lineNumber = 0;
    failed = true;
    errorText = L"Unable to open file " + WidenBytes(name);
    return false;
  }
  pushback.clear();

  // The byte-order mark picks the decoder; it stays in the input, and the
  // decoder skips it as its first character.
  std::uint8_t head[3] = {0, 0, 0};
  const int headLength = PakFRead(head, 1, 3, file);
  PakFSeek(file, 0, 0);
  decoder = Decoder::Byte;
  if (headLength >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF)))
    decoder = Decoder::Utf16;
  else if (headLength >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    decoder = Decoder::Utf8;

  fileName = name;
  currentPath.clear();
  lineNumber = 1;
  failed = false;
  errorText.clear();
  firstChar = true;
  byteSwap = false;
  return true;
}

bool XMLParser::Fail(const std::wstring& text) {
  failed = true;
  errorText = text;
  return false;
}

bool XMLParser::NextByte(std::uint8_t* byte) {
  // The chunk is refilled only when all its bytes are taken. A read of nothing leaves both
  // positions at 0, so a later call asks the file again instead of repeating old bytes.
  if (chunkPos == chunkLen) {
    if (!file) return false;
    const int read = PakFRead(chunk.data(), 1, static_cast<int>(chunk.size()), file);
    chunkPos = 0;
    chunkLen = read > 0 ? static_cast<std::size_t>(read) : 0;
    if (chunkLen == 0) return false;
  }
  *byte = chunk[chunkPos++];
  return true;
}

bool XMLParser::DecodeByte(wchar_t* c) {
  std::uint8_t byte;
  if (!NextByte(&byte)) return false;
  *c = byte;
  return true;
}

// Sets error only for malformed input; a false without it means the input ended before a new
// character. For C3 A9 the first mask matches, which means one continuation byte: 0x03 shifted
// left by 6, joined with 0x29, is 0xE9.
bool XMLParser::DecodeUtf8(wchar_t* c, bool* error) {
  static constexpr std::uint8_t masks[] = {0xE0, 0xF0, 0xF8, 0xFC};
  for (;;) {
    std::uint8_t lead;
    if (!NextByte(&lead)) return false;
    std::uint32_t value = lead;
    if (lead >= 0x80) {
      int continuations = 0;
      // Each mask covers the length bits of a lead byte: 0xE0 finds 110xxxxx with one
      // continuation, 0xF0 finds 1110xxxx with two, and so on up to four.
      for (int i = 0; i < 4 && continuations == 0; ++i)
        if ((lead & masks[i]) == ((masks[i] << 1) & masks[i])) continuations = i + 1;
      if ((lead & 0xC0) != 0xC0 || continuations == 0) {
        *error = true;
        return false;
      }
      value = lead & static_cast<std::uint8_t>(~masks[continuations - 1]);
      std::uint8_t first = 0;
      for (int i = 0; i < continuations; ++i) {
        std::uint8_t next;
        if (!NextByte(&next) || (next & 0xC0) != 0x80) {
          *error = true;
          return false;
        }
        if (i == 0) first = next;
        value = (value << 6) | (next & 0x3F);
      }
      // A character written in more bytes than it needs is refused: C0 80 would be 0 in two bytes,
      // E0 9F BF would be 0x7FF in three.
      const bool overlong = (continuations == 1 && (lead & 0x3E) == 0) ||
                            (continuations == 2 && (lead & 0x1F) == 0 && (first & 0x20) == 0) ||
                            (continuations == 3 && (lead & 0x0F) == 0 && (first & 0x30) == 0) ||
                            (continuations == 4 && (lead & 0x07) == 0 && (first & 0x38) == 0);
      if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) {
        *error = true;
        return false;
      }
    }
    if (value == 0xFEFF && firstChar) {
      firstChar = false;
      continue;
    }
    if (value > 0x10FFFF) {
      *c = replacementCharacter;
    } else if (value > 0xFFFF) {
      // Records hold 16-bit units: a character beyond them becomes a surrogate pair.
      value -= 0x10000;
      *c = static_cast<wchar_t>(0xD800 + (value >> 10));
      // The low half waits in pushback and is the next character read. For 0x1F600 the remainder
      // is 0xF600, so 0xD83D is returned now and 0xDE00 next.
      pushback.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
    } else {
      *c = static_cast<wchar_t>(value);
    }
    return true;
  }
}

bool XMLParser::ReadUtf16Unit(std::uint16_t* unit) {
  std::uint8_t low, high;
  if (!NextByte(&low) || !NextByte(&high)) return false;
  *unit = byteSwap ? static_cast<std::uint16_t>((low << 8) | high) : static_cast<std::uint16_t>(low | (high << 8));
  return true;
}

bool XMLParser::DecodeUtf16(wchar_t* c) {
  std::uint16_t unit;
  if (!ReadUtf16Unit(&unit)) return false;
  if (firstChar) {
    firstChar = false;
    if (unit == 0xFEFF || unit == 0xFFFE) {
      // Units are first read low byte first, so a mark that comes out as 0xFFFE shows that this
      // file stores the high byte first.
      byteSwap = unit == 0xFFFE;
      if (!ReadUtf16Unit(&unit)) return false;
    }
  }
  if (unit < 0xD800 || unit > 0xDFFF) {
    *c = unit;
    return true;
  }
  std::uint16_t low;
  if (!ReadUtf16Unit(&low) || low < 0xDC00 || low > 0xDFFF) return false;
  *c = unit;
  pushback.push_back(low);
  return true;
}

// The slow path behind NextChar: pushed-back characters first, then the decoder. Line feeds are
// counted here too, because NextChar counts only those it takes from the chunk itself.
bool XMLParser::TakeChar(wchar_t* c) {
  bool got = false;
  bool error = false;
  if (!pushback.empty()) {
    *c = pushback.back();
    pushback.pop_back();
    got = true;
  } else if (file) {
    switch (decoder) {
      case Decoder::Byte: got = DecodeByte(c); break;
      case Decoder::Utf8: got = DecodeUtf8(c, &error); break;
      case Decoder::Utf16: got = DecodeUtf16(c); break;
    }
  }
  if (error) Fail(L"Illegal Character");
  if (got && *c == L'\n') ++lineNumber;
  return got;
}

// Decodes name and value in place, then adds or overwrites the entry. Both are copied rather than
// moved, so the parser's two strings keep their room for the next attribute.
void XMLParser::StoreAttribute(XMLElement* element, std::wstring& key, std::wstring& value) {
  DecodeInPlace(key, decoded);
  DecodeInPlace(value, decoded);
  std::map<std::wstring, std::wstring>& attributes = element->attributes;
  const auto place = attributes.lower_bound(key);
  if (place != attributes.end() && place->first == key) {
    place->second = value;  // the last occurrence of a name wins
    return;
  }
  if (spareAttributes.empty()) {
    attributes.emplace_hint(place, key, value);
    return;
  }
  // A node from an earlier record is refilled instead of allocating one; its key may be changed
  // because it is in no map now.
  AttributeNode node = std::move(spareAttributes.back());
  spareAttributes.pop_back();
  node.key() = key;
  node.mapped() = value;
  attributes.insert(place, std::move(node));
}

// The previous record's attributes become room for the next one's.
void XMLParser::RecycleAttributes(XMLElement* element) {
  while (!element->attributes.empty()) spareAttributes.push_back(element->attributes.extract(element->attributes.begin()));
}

// A character that belongs to a start tag: the element name or an attribute.
void XMLParser::TakeStartChar(XMLElement* element, RecordState& state, wchar_t c) {
  // Only the character after white space shows what the white space meant. In x = "1" y="2" the
  // "=" continues x, the 1 begins its value, and the y meets a finished value, so x is stored and
  // y begins.
  if (state.spacePending) {
    const bool attributeEnds = !state.inAttributes || (!state.afterEquals && c != L'=') ||
                               (state.afterEquals && (!state.value.empty() || state.closingQuoteSeen));
    if (attributeEnds) {
      if (state.inAttributes) {
        StoreAttribute(element, state.key, state.value);
        state.key.clear();
        state.value.clear();
      } else {
        state.inAttributes = true;
      }
      state.afterEquals = false;
    }
    state.spacePending = false;
  }
  if (state.inAttributes && c == L'=' && !state.quoted) {
    state.afterEquals = true;
    state.closingQuoteSeen = false;
  } else {
    state.StartTarget(element).push_back(c);
  }
}

void XMLParser::TakeRecordChar(XMLElement* element, RecordState& state, wchar_t c) {
  if (element->kind == XMLElement::None) element->kind = XMLElement::Text;
  if (element->kind == XMLElement::Start) {
    TakeStartChar(element, state, c);
    return;
  }
  if (state.spacePending) {
    element->value.push_back(L' ');
    state.spacePending = false;
  }
  element->value.push_back(c);
}

// The runs below take from the chunk at once what the character loop would
// take one by one, with the same effect; they stop before any character
// that could change the state of the record.

void XMLParser::TakeRun(XMLElement* element, RecordState& state) {
  // Pushed-back characters come before the chunk, so no run may overtake them, and a UTF-16 unit
  // is more than one byte. A record without a kind is left to the loop, where its first character
  // decides the kind.
  if (!pushback.empty() || chunkPos == chunkLen || decoder == Decoder::Utf16) return;
  if (element->kind == XMLElement::Text && !state.quoted) {
    TakeTextRun(element, state);
  } else if (element->kind == XMLElement::Start && !state.spacePending) {
    if (state.quoted)
      TakeQuotedRun(state.StartTarget(element), state);
    else
      TakeNameRun(state.StartTarget(element), state);
  }
}

// Text outside quotes: white space becomes one pending space.
void XMLParser::TakeTextRun(XMLElement* element, RecordState& state) {
  const std::uint8_t* const begin = chunk.data() + chunkPos;
  const std::uint8_t* const end = chunk.data() + chunkLen;
  const std::uint8_t* next = begin;
  std::wstring& text = element->value;
  for (; next != end && StandsForItself(*next); ++next) {
    const std::uint8_t byte = *next;
    // A byte of 0x80 or more gets this far only in a byte file, where the wide classification may
    // call it white space.
    if (IsAsciiSpace(byte) || (byte >= 0x80 && IsSpace(byte))) {
      state.spacePending = true;
      if (byte == '\n') ++lineNumber;
      continue;
    }
    if (byte < 0x21 || byte == '"' || byte == '<' || byte == '>') break;
    if (state.spacePending) {
      text.push_back(L' ');
      state.spacePending = false;
    }
    text.push_back(byte);
  }
  if (next == begin) return;
  state.lastCharIsBareSlash = next[-1] == '/';
  chunkPos += static_cast<std::size_t>(next - begin);
}

// Inside quotes everything but the closing quote belongs to the target.
void XMLParser::TakeQuotedRun(std::wstring& target, RecordState& state) {
  const std::uint8_t* const begin = chunk.data() + chunkPos;
  const std::uint8_t* const end = chunk.data() + chunkLen;
  const std::uint8_t* next = begin;
  // In a byte file only the quote can end the run, so memchr finds it; in UTF-8 the run also stops
  // before a multi-byte character.
  if (decoder == Decoder::Byte) {
    const void* quote = std::memchr(begin, '"', static_cast<std::size_t>(end - begin));
    next = quote ? static_cast<const std::uint8_t*>(quote) : end;
  } else {
    while (next != end && *next != '"' && StandsForItself(*next)) ++next;
  }
  if (next == begin) return;
  // NextChar does not see these bytes, so their line feeds must be counted here.
  lineNumber += static_cast<int>(std::count(begin, next, '\n'));
  AppendBytes(target, begin, next);
  state.lastCharIsBareSlash = false;
  chunkPos += static_cast<std::size_t>(next - begin);
}

// A name or an unquoted value, up to the first character with a meaning.
void XMLParser::TakeNameRun(std::wstring& target, RecordState& state) {
  const std::uint8_t* const begin = chunk.data() + chunkPos;
  const std::uint8_t* const end = chunk.data() + chunkLen;
  const std::uint8_t* next = begin;
  while (next != end && !EndsNameRun(*next)) ++next;
  if (next == begin) return;
  AppendBytes(target, begin, next);
  state.lastCharIsBareSlash = false;
  chunkPos += static_cast<std::size_t>(next - begin);
}

// After a white space outside quotes, more white space changes nothing.
void XMLParser::SkipSpaceRun() {
  if (!pushback.empty() || decoder == Decoder::Utf16) return;
  const std::uint8_t* const begin = chunk.data() + chunkPos;
  const std::uint8_t* const end = chunk.data() + chunkLen;
  const std::uint8_t* next = begin;
  for (; next != end && IsAsciiSpace(*next); ++next)
    if (*next == '\n') ++lineNumber;
  chunkPos += static_cast<std::size_t>(next - begin);
}

// Settles the last attribute, spots an empty-element tag and adds the element to currentPath. The
// closing slash can be in three places: alone as the key in <a />, at the end of the value in <a
// x=1/>, or at the end of the element name in <a/>.
void XMLParser::CloseStartTag(XMLElement* element, std::wstring& key, std::wstring& value,
                              bool lastCharIsBareSlash) {
  bool emptyElement = false;
  if (key == L"/") {
    emptyElement = true;
  } else if (!key.empty()) {
    // A bare "/" after the value closes the tag: <a x=1/>, <a x="1"/>. The value
    // is decoded once, without it.
    if (lastCharIsBareSlash && !value.empty() && value.back() == L'/') {
      value.pop_back();
      emptyElement = true;
    }
    StoreAttribute(element, key, value);
    value.clear();
  } else if (!element->value.empty() && element->value.back() == L'/') {
    element->value.pop_back();
    emptyElement = true;
  }
  if (emptyElement) {
    // "</name>" is read next, as if the file held it.
    pushback.push_back(L'>');
    // Pushback is read from its end, so the tag goes in backwards: ">", the reversed name, "/",
    // "<".
    pushback.insert(pushback.end(), element->value.rbegin(), element->value.rend());
    pushback.push_back(L'/');
    pushback.push_back(L'<');
  }
  // An empty key tells ReadElement that no attribute is left to store.
  key.clear();
  if (!currentPath.empty()) currentPath.push_back(L'/');
  currentPath += element->value;
}

// Compares the name with the last part of currentPath and then drops that part: closing b in a/b
// compares from index 2 and leaves a, while closing a finds no slash and leaves an empty path.
// Both names are still undecoded, as ReadElement decodes the value only after its inner loop.
bool XMLParser::CloseEndTag(XMLElement* element) {
  const std::size_t slash = currentPath.rfind(L'/');
  if (slash == std::wstring::npos && currentPath.empty()) return Fail(L"Unexpected End");
  const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
  if (currentPath.compare(start, std::wstring::npos, element->value) != 0)
    return Fail(L"End '" + element->value + L"' Doesn't Match Start '" + currentPath.substr(start) + L"'");
  currentPath.erase(slash == std::wstring::npos ? 0 : slash);
  return true;
}

// Comments are read to their end and the outer loop starts over, so the caller gets the record
// after them. White space alone makes no record. Input that ends inside a record is an error.
bool XMLParser::ReadElement(XMLElement* element) {
  for (;;) {
    element->kind = XMLElement::None;
    element->path = currentPath;
    element->value.clear();
    RecycleAttributes(element);
    element->body.clear();
    attributeKey.clear();
    attributeValue.clear();
    RecordState state{.key = attributeKey, .value = attributeValue};

    bool finished = false;
    while (!finished) {
      TakeRun(element, state);
      wchar_t c;
      if (!NextChar(&c)) {
        if (element->kind != XMLElement::None) return Fail(L"Unexpected End of File");
        return false;
      }

      // Inside a comment quotes and "<" mean nothing; the body is collected only to find the
      // closing "-->".
      if (element->kind == XMLElement::Comment) {
        element->body.push_back(c);
        if (c == L'>' && EndsWith(element->body, L"-->", 3)) {
          element->body.resize(element->body.size() - 3);
          finished = true;
        }
        continue;
      }
      if (element->kind == XMLElement::Instruction) {
        // The target runs up to the first white space, which goes to the body with all that
        // follows: <?xml a?> gives "xml" and " a".
        std::wstring& target = (element->body.empty() && !IsSpace(c)) ? element->value : element->body;
        target.push_back(c);
        if (c == L'>' && EndsWith(target, L"?>", 2)) {
          target.resize(target.size() - 2);
          finished = true;
        }
        continue;
      }

      const XMLElement::Kind kind = element->kind;
      if (c == L'"') {
        state.quoted = !state.quoted;
        if (kind == XMLElement::None || kind == XMLElement::Text) TakeRecordChar(element, state, c);
        if (!state.quoted) state.closingQuoteSeen = true;
      } else if (state.quoted) {
        TakeRecordChar(element, state, c);
      } else if (c == L'<') {
        if (kind == XMLElement::Text) {
          // The "<" belongs to the next record, so it is handed back for the next call.
          pushback.push_back(c);
          finished = true;
        } else if (kind == XMLElement::None) {
          element->kind = XMLElement::Start;
        } else {
          return Fail(L"Unexpected '<'");
        }
      } else if (c == L'>') {
        if (kind == XMLElement::Start) {
          CloseStartTag(element, state.key, state.value, state.lastCharIsBareSlash);
          finished = true;
        } else if (kind == XMLElement::End) {
          if (!CloseEndTag(element)) return false;
          finished = true;
        } else {
          return Fail(L"Unexpected '>'");
        }
      } else if (c == L'/' && kind == XMLElement::Start && element->value.empty()) {
        // Only a slash before any character of the name makes an end tag; later ones go into the
        // name, key or value, where CloseStartTag looks for them.
        element->kind = XMLElement::End;
      } else if (c == L'?' && kind == XMLElement::Start && element->value.empty()) {
        element->kind = XMLElement::Instruction;
      } else if (IsSpace(c)) {
        if (!element->value.empty()) state.spacePending = true;
        if (kind == XMLElement::Start && element->value == L"!--")
          element->kind = XMLElement::Comment;
        else
          SkipSpaceRun();
      } else if (c < 0x21) {
        return Fail(L"Illegal Character");
      } else {
        TakeRecordChar(element, state, c);
      }
      // CloseStartTag needs this to tell <a x=1/> from <a x="1/">.
      state.lastCharIsBareSlash = c == L'/' && !state.quoted;
    }

    if (!state.key.empty()) StoreAttribute(element, state.key, state.value);
    // Decoding waits until the record is complete, so a "<" or quote that came from an entity is
    // not taken for markup.
    DecodeInPlace(element->value, decoded);
    if (element->kind != XMLElement::Comment) return true;
  }
}

}  // namespace Kite

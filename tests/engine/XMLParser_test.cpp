/*
 * Checks the parser by turning a whole document into one line of text and comparing it with an
 * expected string. Parse writes the bytes to a file in a temporary current folder, ParseFile reads
 * records until ReadElement returns false, and Describe prints each one. Tables of small inputs
 * cover markup, errors and encodings, while generated documents cover the borders of read chunks
 * and random markup.
 */
#include "engine/XMLParser.hpp"

#include <gtest/gtest.h>

#include "engine_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"

namespace {

using test_support::write_file;

// The records of a document as one line: kind letter, [path], value,
// {attributes} and |body, records separated by blanks; then the outcome.
struct Outcome {
  std::wstring records;
  std::wstring error;  // empty when the document ended normally
  int line = 0;
};

// Prints a record in a fixed form, so one string comparison covers kind, path, value and attribute
// order at once. A start of b inside a becomes S[a]b, and its end E[a/b]b.
std::wstring Describe(const Kite::XMLElement& element) {
  // Indexed by the numeric kind, so the letters must stay in the order of the enumerators; value 0
  // prints as a dash.
  static const wchar_t kinds[] = L"-SETIC";
  std::wstring text;
  text += kinds[element.kind];
  text += L"[" + element.path + L"]" + element.value;
  if (!element.attributes.empty()) {
    text += L"{";
    for (const auto& [name, value] : element.attributes) text += name + L"=" + value + L";";
    text += L"}";
  }
  if (element.kind == Kite::XMLElement::Instruction) text += L"|" + element.body;
  return text;
}

// A failed Open returns early with the parser's error and line. Otherwise the records read before
// an error are kept, so a test can check both what was read and why reading stopped.
Outcome ParseFile(Kite::XMLParser& parser, const std::string& name) {
  Outcome outcome;
  if (!parser.Open(name)) {
    outcome.error = parser.ErrorText();
    outcome.line = parser.LineNumber();
    return outcome;
  }
  Kite::XMLElement element;
  while (parser.ReadElement(&element)) {
    if (!outcome.records.empty()) outcome.records += L" ";
    outcome.records += Describe(element);
  }
  // ReadElement returns false both at a normal end and on an error; Failed tells the two apart.
  if (parser.Failed()) outcome.error = parser.ErrorText();
  outcome.line = parser.LineNumber();
  return outcome;
}

Outcome Parse(const std::string& bytes) {
  write_file("doc.xml", bytes);
  Kite::XMLParser parser;
  return ParseFile(parser, "doc.xml");
}

class XMLParserTest : public ::testing::Test {
 protected:
  engine_test::CurrentFolder folder_;
};

// A start's path names only its ancestors, while an end's path includes the element itself.
// Attributes come out in name order, and a repeated one keeps its last value. The closing slash is
// dropped after a value, as in x=1/>, but stays in a bare name: b/ gives no end record. A comment
// is skipped when a blank follows its opening; without one, !--note-- is read as a start tag.
TEST_F(XMLParserTest, WellFormedInputs) {
  // White space in text shrinks to one blank and is trimmed at the ends, except between double
  // quotes, where blanks and even tags stay as text.
  const struct {
    const char* input;
    const wchar_t* records;
  } cases[] = {
      {"<a/>", L"S[]a E[a]a"},
      {"<a></a>", L"S[]a E[a]a"},
      {"<a><b><c/></b></a>", L"S[]a S[a]b S[a/b]c E[a/b/c]c E[a/b]b E[a]a"},
      {"<a x=1/>", L"S[]a{x=1;} E[a]a"},
      {"<a x=\"1\"/>", L"S[]a{x=1;} E[a]a"},
      {"<a x=\"1\" />", L"S[]a{x=1;} E[a]a"},
      {"<a x=\"1/\">", L"S[]a{x=1/;}"},  // a quoted "/" is part of the value
      {"<a x=\"&amp;lt;\"/>", L"S[]a{x=&lt;;} E[a]a"},  // decoded once
      {"<a />", L"S[]a E[a]a"},
      {"<a b/>", L"S[]a{b/=;}"},
      {"<a b>", L"S[]a{b=;}"},
      {"<a b=c d=e>", L"S[]a{b=c;d=e;}"},
      {"<a b = c>", L"S[]a{b=c;}"},
      {"<a b = \"c d\">", L"S[]a{b=c d;}"},
      {"<a b=\"\" c=\"\">", L"S[]a{b=;c=;}"},
      {"<a x=1 x=2>", L"S[]a{x=2;}"},
      {"<a z=1 b=2>", L"S[]a{b=2;z=1;}"},
      {"<a b='c d'>", L"S[]a{b='c;d'=;}"},
      {"<a t=\"&lt;&amp;&gt;&quot;&apos;&nbsp;&cr;\">", L"S[]a{t=<&>\"' \n;}"},
      {"<a&amp;b></a&amp;b>", L"S[]a&b E[a&amp;b]a&b"},
      {"<a>  hello   big \n\t world  </a>", L"S[]a T[a]hello big world E[a]a"},
      {"<a> <b/> </a>", L"S[]a S[a]b E[a/b]b E[a]a"},
      {"<a>say \"x  <b>  y\" end</a>", L"S[]a T[a]say \"x  <b>  y\" end E[a]a"},
      {"<a>x &amp; y &unknown; z; &lt</a>", L"S[]a T[a]x & y & z; &lt E[a]a"},
      {"<!-- note --><a/>", L"S[]a E[a]a"},
      {"<a><!-- <b> \"x --></a>", L"S[]a E[a]a"},
      {"<!--note--><a/>", L"S[]!--note-- S[!--note--]a E[!--note--/a]a"},
      {"<?xml version=1.0?>", L"I[]xml| version=1.0"},
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r/>",
       L"I[]xml| version=\"1.0\" encoding=\"windows-1251\" S[]r E[r]r"},
      {"<?pi?>", L"I[]pi|"},
      {"", L""},
      {" \r\n\t ", L""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Parse(c.input);
    EXPECT_EQ(outcome.records, c.records) << c.input;
    // An element still open at the end of the file is no error, so inputs such as <a b> end
    // normally.
    EXPECT_EQ(outcome.error, L"") << c.input;
  }
}

// The line is 1 plus the line feeds read before the stop: three feeds before x give 4. The end of
// the file is an error inside an unfinished tag, comment, quote or text, and an end tag must match
// the innermost open element.
TEST_F(XMLParserTest, MalformedInputsGiveTheirErrorAndLine) {
  const struct {
    const char* input;
    const wchar_t* error;
    int line;
  } cases[] = {
      {"<a", L"Unexpected End of File", 1},
      {"<a>text", L"Unexpected End of File", 1},
      {"<a x=\"open>", L"Unexpected End of File", 1},
      {"<a>\"unclosed <b></b></a>", L"Unexpected End of File", 1},
      {"<!-- never closed", L"Unexpected End of File", 1},
      {"<?pi", L"Unexpected End of File", 1},
      {"<a>\n\n\nx", L"Unexpected End of File", 4},
      {"<a>\n\n\n", L"", 4},  // white space between records is no text
      {"</a>", L"Unexpected End", 1},
      {"<a>\n</a></a>", L"Unexpected End", 2},
      {"<a></b>", L"End 'b' Doesn't Match Start 'a'", 1},
      {"<a><b>\n</a>", L"End 'a' Doesn't Match Start 'b'", 2},
      {"<!DOCTYPE x>\n<a/>\n</x>", L"End 'x' Doesn't Match Start '!DOCTYPE'", 3},
      {"<a<b>", L"Unexpected '<'", 1},
      {"</a<>", L"Unexpected '<'", 1},
      {"<a>x > y</a>", L"Unexpected '>'", 1},
      {">", L"Unexpected '>'", 1},
      {"<a>\x01</a>", L"Illegal Character", 1},
      {"<a\x7f\x01>", L"Illegal Character", 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Parse(c.input);
    EXPECT_EQ(outcome.error, c.error) << c.input;
    EXPECT_EQ(outcome.line, c.line) << c.input;
  }
  // The length is passed because the input holds a zero byte, at which a plain literal would end:
  // 3 characters, the zero and 4 more make 8.
  EXPECT_EQ(Parse(std::string("<a>\0</a>", 8)).error, L"Illegal Character");
}

// Broken bytes give different errors by place: between records they report an illegal character,
// but inside text or a tag they report an unexpected end of file. Records completed before them
// are kept.
TEST_F(XMLParserTest, DecoderFollowsTheByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    std::string input;
    const wchar_t* records;
    const wchar_t* error;
  } cases[] = {
      // Without a mark every byte is the character of the same value.
      {"<a>\xCF\xF0\xE8</a>", L"S[]a T[a]\xCF\xF0\xE8 E[a]a", L""},
      {"<a>\xFF\xC0\x80</a>", L"S[]a T[a]\xFF\xC0\x80 E[a]a", L""},
      {bom + "<a>\xD0\x9F\xE2\x82\xAC</a>", L"S[]a T[a]\x041F\x20AC E[a]a", L""},
      {bom + "<a>\xF0\x9F\x98\x80</a>", L"S[]a T[a]\xD83D\xDE00 E[a]a", L""},
      {bom + bom + "<a/>", L"T[]\xFEFF S[]a E[a]a", L""},  // only the first mark is skipped
      {bom + "<a/>\xFF", L"S[]a E[a]a", L"Illegal Character"},
      {bom + "<a/>\x80", L"S[]a E[a]a", L"Illegal Character"},
      {bom + "<a/>\xC0\x80", L"S[]a E[a]a", L"Illegal Character"},      // over-long
      {bom + "<a/>\xE0\x80\xAF", L"S[]a E[a]a", L"Illegal Character"},  // over-long
      {bom + "<a/>\xED\xA0\x80", L"S[]a E[a]a", L"Illegal Character"},  // a surrogate
      {bom + "<a/>\xEF\xBF\xBE", L"S[]a E[a]a", L"Illegal Character"},  // U+FFFE
      {bom + "<a/>\xE2\x82", L"S[]a E[a]a", L"Illegal Character"},      // cut short
      {bom + "<a>x\xFF</a>", L"S[]a", L"Unexpected End of File"},
      {bom + "<a\xC3\x28>", L"", L"Unexpected End of File"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Parse(c.input);
    EXPECT_EQ(outcome.records, c.records) << c.input;
    EXPECT_EQ(outcome.error, c.error) << c.input;
  }
}

// Splits each unit by value, so the result does not depend on the machine's byte order: 0x0416
// becomes 16 04, or 04 16 when bigEndian is set.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST_F(XMLParserTest, Utf16InEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    // Read from the disk in text mode: the line ends must not shift the byte pairs.
    const Outcome outcome = Parse(Utf16(u"\xFEFF<a t=\"\x0416\">\r\n\xD83D\xDE00 x\r\n</a>\r\n", bigEndian));
    EXPECT_EQ(outcome.records, L"S[]a{t=\x0416;} T[a]\xD83D\xDE00 x E[a]a") << bigEndian;
    EXPECT_EQ(outcome.error, L"");
    // Three line feeds are read, so counting from 1 gives 4; a carriage return with its line feed
    // counts once.
    EXPECT_EQ(outcome.line, 4);
  }
  // A high surrogate without its low half ends the input.
  EXPECT_EQ(Parse(Utf16(u"\xFEFF<a/>\xD800x", false)).error, L"");
  EXPECT_EQ(Parse(Utf16(u"\xFEFF<a>y\xD800x</a>", false)).error, L"Unexpected End of File");
  // An odd last byte is no unit.
  EXPECT_EQ(Parse(Utf16(u"\xFEFF<a/>", false) + "<").records, L"S[]a E[a]a");
}

TEST_F(XMLParserTest, LongDocumentsCrossReadChunks) {
  std::string document = "\xEF\xBB\xBF<root>\r\n";
  std::wstring expected = L"S[]root";
  for (int i = 0; i < 3000; ++i) {
    document += "  <item name=\"\xD0\x96" + std::to_string(i) + "\">\xE2\x82\xAC text</item>\r\n";
    expected += L" S[root]item{name=\x0416" + std::to_wstring(i) + L";} T[root/item]\x20AC text E[root/item]item";
  }
  document += "</root>\r\n<unclosed>";
  expected += L" E[root]root S[]unclosed";
  const Outcome outcome = Parse(document);
  EXPECT_EQ(outcome.records, expected);
  EXPECT_EQ(outcome.error, L"");
  EXPECT_EQ(outcome.line, 3003);
}

// A file read byte for byte is taken in runs of names, quoted values, white
// space and text; lengths that vary from element to element put the ends of
// the read chunks inside every kind of run.
TEST_F(XMLParserTest, ByteDocumentsCrossReadChunksInsideEveryRun) {
  std::string document = "<root>\r\n";
  std::wstring expected = L"S[]root";
  int lines = 2;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    const std::string name = "item" + std::string(i % 7, 'x');
    const std::string pad(i % 11, 'v');
    const std::string spaces(i % 5, ' ');
    document += "<" + name + "\r\n  key" + n + "=\"\xCF\xF0 " + pad + "\n&amp;\"" + spaces + "\r\n  bare=" + n +
                " bare=" + pad + "z>" + spaces + "\xC0  \t" + pad + "  \xE9" + spaces + "</" + name + ">\r\n";
    // Each element has four line feeds: after the name, inside the quoted value, before the first
    // bare, and after the end tag.
    lines += 4;
    const std::wstring wide_name(name.begin(), name.end());
    const std::wstring wide_pad(pad.begin(), pad.end());
    // The second bare replaces the first, the line feed inside the quotes is kept, and the blank
    // after the padding is expected only when there is padding to set apart.
    expected += L" S[root]" + wide_name + L"{bare=" + wide_pad + L"z;key" + std::to_wstring(i) + L"=\xCF\xF0 " +
                wide_pad + L"\n&;} T[root/" + wide_name + L"]\xC0 " + wide_pad + (pad.empty() ? L"" : L" ") +
                L"\xE9 E[root/" + wide_name + L"]" + wide_name;
  }
  document += "</root>";
  expected += L" E[root]root";
  const Outcome outcome = Parse(document);
  ASSERT_GT(document.size(), 3u * 16384);
  EXPECT_EQ(outcome.records, expected);
  EXPECT_EQ(outcome.error, L"");
  EXPECT_EQ(outcome.line, lines);
}

// Documents of random markup characters always come to an end, once.
TEST_F(XMLParserTest, RandomMarkupAlwaysEnds) {
  const char alphabet[] = "<>/?!-=\"' \nab&;\x01\xEF\xBB\xBF\xFF\xFE\xD0\x96";
  // The fixed seed gives the same 200 documents on every run, so a failure can be repeated. The
  // shift drops the low bits, which have the shortest cycles in this kind of generator.
  std::uint32_t seed = 777;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int round = 0; round < 200; ++round) {
    std::string document;
    // sizeof counts the closing zero of the literal, so one is taken off to keep it out of the
    // choices.
    for (int length = next() % 200; length > 0; --length) document.push_back(alphabet[next() % (sizeof alphabet - 1)]);
    write_file("random.xml", document);
    Kite::XMLParser parser;
    ASSERT_TRUE(parser.Open("random.xml"));
    Kite::XMLElement element;
    int records = 0;
    while (parser.ReadElement(&element)) ASSERT_LT(++records, 400) << document;
    EXPECT_FALSE(parser.ReadElement(&element) && !parser.Failed());
  }
}

// The entry is stored with a backslash and in lower case but asked for with a slash and other
// capitals, and is still found. FileName gives back the name as it was asked for.
TEST_F(XMLParserTest, ReadsThroughTheArchives) {
  engine_test::ScopedPakInterface interface;
  write_file("xml.pak", pakbuild::EncodeArchive({{"config\\app.xml", "<app dt=\"0.01\"/>", 0}}));
  ASSERT_TRUE(interface.pak().AddPakFile("xml.pak"));
  write_file("config/app.xml", "<disk/>");  // never read: the archive wins
  Kite::XMLParser parser;
  const Outcome outcome = ParseFile(parser, "CONFIG/App.xml");
  EXPECT_EQ(outcome.records, L"S[]app{dt=0.01;} E[app]app");
  EXPECT_EQ(parser.FileName(), "CONFIG/App.xml");
}

// A failed Open leaves the line number at 0, and a later read returns false.
TEST_F(XMLParserTest, MissingFileIsReported) {
  Kite::XMLParser parser;
  EXPECT_FALSE(parser.Open("missing.xml"));
  EXPECT_TRUE(parser.Failed());
  EXPECT_EQ(parser.ErrorText(), L"Unable to open file missing.xml");
  EXPECT_EQ(parser.LineNumber(), 0);
  Kite::XMLElement element;
  EXPECT_FALSE(parser.ReadElement(&element));
}

class DecoderProbe : public Kite::XMLParser {
 public:
  using Kite::XMLParser::ActiveDecoder;
};

// Open alone settles the decoder, before a record is read. A partial mark does not count: the two
// bytes EF BB leave the byte decoder in place.
TEST_F(XMLParserTest, DerivedParsersSeeTheChosenDecoder) {
  const struct {
    std::string bytes;
    Kite::XMLParser::Decoder decoder;
  } cases[] = {
      {"<a/>", Kite::XMLParser::Decoder::Byte},
      {"\xEF\xBB\xBF<a/>", Kite::XMLParser::Decoder::Utf8},
      {"\xFF\xFE<\0", Kite::XMLParser::Decoder::Utf16},
      {"\xFE\xFF\0<", Kite::XMLParser::Decoder::Utf16},
      {"\xEF\xBB", Kite::XMLParser::Decoder::Byte},
  };
  for (const auto& c : cases) {
    write_file("doc.xml", c.bytes);
    DecoderProbe parser;
    ASSERT_TRUE(parser.Open("doc.xml"));
    EXPECT_EQ(parser.ActiveDecoder(), c.decoder) << c.bytes;
  }
}

}  // namespace

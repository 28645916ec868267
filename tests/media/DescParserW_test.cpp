// The font descriptor language: splitting files into commands, tokens and
// lists, quotes and escapes, names and their definitions, and the parameter reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DescParserW.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Kite;

// Records each command as text with the line it began on; "Define" defines,
// "Fail" fails.
class RecordingParser : public DescParserW {
 public:
  // The return value decides whether reading goes on, and the base class calls this once for a
  // finished command. The command is recorded before it takes effect, so one that then fails still
  // appears in commands. Casting element 0 without a check relies on the parser refusing a command
  // that starts with a list, which it reports as "Missing Command".
  bool HandleCommand(ListDataElement& command) override {
    const std::wstring word = static_cast<SingleDataElementW&>(*command.mElements[0]).mText;
    commands.push_back(ValueToText(command));
    lines.push_back(mCurrentLineNum);
    if (word == L"Define") {
      // The count includes the command word itself: Define, the name and the value make 3. A value
      // of several parts has to be written as one list.
      if (command.mElements.size() != 3) return ReportError(L"Invalid Number of Parameters");
      return Define(static_cast<SingleDataElementW&>(*command.mElements[1]).mText, *command.mElements[2]);
    }
    return word != L"Fail";
  }

  // The parameter of a one-parameter command, tokenized.
  std::unique_ptr<DataElement> Parameter(const std::wstring& text) {
    // The element is moved out because the list owns it and is destroyed on return. Only the first
    // element is handed back, so "(.)x" yields the list "(.)" and the x is dropped. Text without
    // any token makes at(0) throw.
    ListDataElement list;
    EXPECT_TRUE(Tokenize(text, list, false, nullptr)) << mError;
    return std::move(list.mElements.at(0));
  }

  std::vector<std::wstring> commands;
  std::vector<int> lines;
};

// Each Read overwrites the same file but keeps the same parser, so commands and lines go on
// growing within a test. A test that needs a clean record clears commands or makes a parser of its
// own.
class DescParser : public ::testing::Test {
 protected:
  bool Read(const std::string& bytes) {
    const std::string path = folder.file("font.txt");
    test_support::write_file(path, bytes);
    return parser.ReadDescriptorFile(path);
  }

  test_support::TempFolder folder;
  RecordingParser parser;
};

TEST_F(DescParser, CommandsEndAtSemicolonsOrTheEndAndKeepTheirLineBreaks) {
  // A # opens a comment where a new command would begin, as after "c;", but inside a command it
  // belongs to a token, as in "#z". The semicolons in the comment and in 'x;y' end nothing, and
  // Third is closed by the end of the file.
  ASSERT_TRUE(Read("  First a b;Second (1, 2)\r\n   c;  # a comment; not a command\n"
                   "# comment line\n\tThird 'x;y' #z\n"));
  EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(First, a, b)", L"(Second, (1, 2), c)",
                                                        L"(Third, 'x;y', #z)"}));
  EXPECT_EQ(parser.lines, (std::vector<int>{1, 1, 4}));
  EXPECT_EQ(parser.GetErrorText(), L"");
}

TEST_F(DescParser, EmptyFilesCommentsAndSeparatorsOnly) {
  EXPECT_TRUE(Read(""));
  EXPECT_TRUE(Read("# only\n  # comments\n"));
  // Separators alone make an empty command, which is accepted but not passed to HandleCommand.
  // That is why the handler can read element 0 without looking at the size.
  EXPECT_TRUE(Read(",,, ;"));
  EXPECT_TRUE(parser.commands.empty());
  EXPECT_FALSE(parser.ReadDescriptorFile(folder.file("missing.txt")));
  EXPECT_EQ(parser.GetErrorText(), L"") << "a missing file is reported by no message";
}

TEST_F(DescParser, AMissingSemicolonJoinsTwoLinesIntoOneCommand) {
  // A line break is mere white space here, so the six words arrive as one command and fail the
  // check for three elements. The mistake shows up as a wrong parameter count, not as a syntax
  // error.
  EXPECT_FALSE(Read("Define one 1\nDefine two 2;"));
  EXPECT_EQ(parser.GetErrorText(), L"Invalid Number of Parameters");
  EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(Define, one, 1, Define, two, 2)"}));
}

TEST_F(DescParser, ByteOrderMarksAndBytes) {
  const std::string text = "Cmd \xE9;";
  std::string little = "\xFF\xFE", big = "\xFE\xFF";
  for (char c : text) {
    // The character goes first for little-endian and the zero byte first for big-endian. Appending
    // a braced list keeps the zero bytes, which a C string literal would lose.
    little += {c, '\0'};
    big += {'\0', c};
  }
  // Three encodings of one text must give the same command. Without a mark each byte is one
  // character, so E9 becomes U+00E9. The extra byte after the big-endian text is half a character
  // and is ignored.
  for (const std::string& bytes : {text, little, big + "\x01"}) {
    parser.commands.clear();
    ASSERT_TRUE(Read(bytes));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(Cmd, \u00E9)"}));
  }
  // The length 6 is given because the literal ends in a zero byte that belongs to the semicolon,
  // 3B 00. The bytes 3A 04 before it are U+043A, low byte first.
  ASSERT_TRUE(Read(std::string("\xFF\xFE\x3A\x04;\x00", 6)));
  EXPECT_EQ(parser.commands.back(), L"(\u043A)");
}

TEST_F(DescParser, QuotesEscapesAndUnquoting) {
  // Tokens keep their outer quotes. A doubled quote stays doubled at this stage, while a backslash
  // is removed and makes the next character plain, so x\,y is one token with a comma in it. A
  // quote in the middle of a token also protects the space that follows, as in a'b c'd.
  ASSERT_TRUE(Read("Cmd 'It''s' 'It\\'s' \"a 'b' c\" 'semi;colon' x\\,y a'b c'd;"));
  EXPECT_EQ(parser.commands.back(), L"(Cmd, 'It''s', 'It's', \"a 'b' c\", 'semi;colon', x,y, a'b c'd)");
  EXPECT_EQ(DescParserW::Unquote(L"'It''s'"), L"It's");
  // A lone quote inside the outer pair is dropped, whereas the doubled one above comes out as a
  // quote. Text that does not begin with a quote is returned as it is, even if it ends with one,
  // as plain' does.
  EXPECT_EQ(DescParserW::Unquote(L"'It's'"), L"Its");
  EXPECT_EQ(DescParserW::Unquote(L"''''"), L"'''");
  EXPECT_EQ(DescParserW::Unquote(L"plain'"), L"plain'");
}

TEST_F(DescParser, SyntaxErrorsStopReadingKeepingEarlierEffects) {
  struct Case {
    std::string text;
    std::wstring error;
  };
  const std::vector<Case> cases = {
      {"Cmd 'open;", L"Unterminated Single Quotes"},
      {"Cmd \"open;", L"Unterminated Double Quotes"},
      {"Cmd (a (b);", L"Unterminated List"},
      {"Cmd a);", L"Unexpected List End"},
      {"Cmd a(b);", L"Unexpected List Start"},
      {"(a) Cmd;", L"Missing Command"},
      {"Cmd " + std::string(65, '(') + std::string(65, ')') + ";", L"Lists Nested Too Deeply"},
  };
  // A new parser for every case keeps the definitions, commands and error of one from reaching the
  // next. The bad text stands between a good definition and After, so both sides of the error can
  // be checked.
  for (const Case& c : cases) {
    RecordingParser fresh;
    test_support::write_file(folder.file("bad.txt"), "Define kept 1;\n" + c.text + "\nAfter;");
    EXPECT_FALSE(fresh.ReadDescriptorFile(folder.file("bad.txt"))) << c.text;
    EXPECT_EQ(fresh.GetErrorText(), c.error) << c.text;
    EXPECT_NE(fresh.LookupDefine(L"KEPT"), nullptr);
    // The one command is Define. A syntax error is found while the command is still being split,
    // so HandleCommand does not see the broken one either.
    EXPECT_EQ(fresh.commands.size(), 1u) << "nothing after the error runs: " << c.text;
  }
  // A handler that returns false stops the file just as a syntax error does: Fail is recorded,
  // After is not.
  EXPECT_FALSE(Read("Fail;After;"));
  EXPECT_EQ(parser.commands.size(), 1u);
}

TEST_F(DescParser, AListThenATokenWithoutSeparator) {
  // The reverse order is an error: a list directly after a token, as in a(b), gives "Unexpected
  // List Start".
  ASSERT_TRUE(Read("Cmd (a)b;"));
  EXPECT_EQ(parser.commands.back(), L"(Cmd, (a), b)");
}

TEST_F(DescParser, DefinitionsAreCaseInsensitiveResolvedAndReplaced) {
  ASSERT_TRUE(Read("Define size 12; Define Pair (SIZE, 'a''b', -3, (size));"
                   "Define alias pair; Define quoted 'q r'; Define self self; Define size 14;"));
  // Names are replaced when the definition is made, not when it is looked up. Pair took size as
  // 12, in the inner list too, and keeps it although size is 14 by the end. Quoted items inside a
  // list are stored unquoted, while a single quoted value such as 'q r' keeps its quotes.
  EXPECT_EQ(DescParserW::ValueToText(*parser.LookupDefine(L"PAIR")), L"(12, a'b, -3, (12))");
  EXPECT_EQ(DescParserW::ValueToText(*parser.LookupDefine(L"alias")), L"(12, a'b, -3, (12))");
  EXPECT_EQ(DescParserW::ValueToText(*parser.LookupDefine(L"Quoted")), L"'q r'");
  EXPECT_EQ(DescParserW::ValueToText(*parser.LookupDefine(L"self")), L"self");
  EXPECT_EQ(DescParserW::ValueToText(*parser.LookupDefine(L"size")), L"14");

  // Inside a list an unknown name is an error and nothing is stored. A lone unknown name is
  // accepted and stands for itself, as self does above.
  EXPECT_FALSE(Read("Define list (1, Undefined);"));
  EXPECT_EQ(parser.GetErrorText(), L"Unable to Dereference \"Undefined\"") << "spelled as written";
  EXPECT_EQ(parser.LookupDefine(L"list"), nullptr);
}

TEST_F(DescParser, DefinitionsCannotMultiplyWithoutBound) {
  // Each level names the one before sixteen times: 16^8 values unbounded.
  std::string text = "Define x 1;\nDefine a0 (x x x x x x x x x x x x x x x x);\n";
  // a0 holds 16 values and every level multiplies by 16, so a7 would hold 16^8, over four billion.
  // The limit has to stop the copying on the way, before memory runs out.
  for (int level = 1; level < 8; ++level) {
    std::string body;
    for (int i = 0; i < 16; ++i) body += " a" + std::to_string(level - 1);
    text += "Define a" + std::to_string(level) + " (" + body + ");\n";
  }
  EXPECT_FALSE(Read(text));
  EXPECT_EQ(parser.GetErrorText(), L"Value Too Large");

  std::string deep = "Define d0 (1);\n";
  // The text of each line nests one list only, but d1 resolves to ((1)), d2 to (((1))) and so on
  // up to 80 levels. Depth must therefore be counted on the resolved value as well as on the text.
  for (int level = 1; level < 80; ++level)
    deep += "Define d" + std::to_string(level) + " (d" + std::to_string(level - 1) + ");\n";
  RecordingParser fresh;
  test_support::write_file(folder.file("deep.txt"), deep);
  EXPECT_FALSE(fresh.ReadDescriptorFile(folder.file("deep.txt")));
  EXPECT_EQ(fresh.GetErrorText(), L"Lists Nested Too Deeply");
}

TEST_F(DescParser, LiteralsAndNumbers) {
  for (const wchar_t* literal : {L"0", L"9x", L"-a", L"+1", L"'q'", L"\"q\""})
    EXPECT_TRUE(DescParserW::IsLiteral(literal)) << literal;
  for (const wchar_t* name : {L"a1", L"_x", L"#"}) EXPECT_FALSE(DescParserW::IsLiteral(name)) << name;

  std::vector<int> ints;
  // The 0x prefix works in either case, and with no digits after it reads as 0. A minus sign goes
  // with decimal digits only, so -0x10 is refused below, as are a plus sign and a fraction.
  EXPECT_TRUE(parser.GetIntList(*parser.Parameter(L"(0x1F, -12, 0X0a, 0x)"), ints));
  EXPECT_EQ(ints, (std::vector<int>{31, -12, 10, 0}));
  for (const wchar_t* bad : {L"(-0x10)", L"(+1)", L"(1.5)", L"('')"})
    EXPECT_FALSE(parser.GetIntList(*parser.Parameter(bad), ints)) << bad;

  std::vector<double> reals;
  EXPECT_TRUE(parser.GetDoubleList(*parser.Parameter(L"(1, 0.5, -2.25, 3.)"), reals));
  // Exact comparison is sound here because 0.5 and 2.25 have exact binary forms. A value such as
  // 0.1 would need a tolerance.
  EXPECT_EQ(reals, (std::vector<double>{1, 0.5, -2.25, 3}));
  for (const wchar_t* bad : {L"(1e3)", L"(+1)", L"(.)x"})
    EXPECT_FALSE(parser.GetDoubleList(*parser.Parameter(bad), reals)) << bad;
}

TEST_F(DescParser, ParameterReads) {
  ASSERT_TRUE(Read("Define word 'hello'; Define items ('a1', 'b'); Define nested ((1));"));
  std::wstring text;
  EXPECT_TRUE(parser.GetString(*parser.Parameter(L"word"), text));
  EXPECT_EQ(text, L"hello");
  EXPECT_TRUE(parser.GetString(*parser.Parameter(L"'It''s'"), text));
  EXPECT_EQ(text, L"It's");
  EXPECT_TRUE(parser.GetString(*parser.Parameter(L"undefined"), text));
  EXPECT_EQ(text, L"undefined");
  EXPECT_FALSE(parser.GetString(*parser.Parameter(L"items"), text));
  EXPECT_FALSE(parser.GetString(*parser.Parameter(L"(a)"), text));

  std::vector<std::wstring> strings;
  EXPECT_TRUE(parser.GetStringList(*parser.Parameter(L"items"), strings));
  EXPECT_EQ(strings, (std::vector<std::wstring>{L"a1", L"b"}));
  // A name in the list is replaced by its stored value, quotes included, so word gives 'hello'
  // with its quotes. An item quoted on the spot is unquoted, so 'x''y' gives x'y.
  EXPECT_TRUE(parser.GetStringList(*parser.Parameter(L"(word, 'x''y', 7)"), strings));
  EXPECT_EQ(strings, (std::vector<std::wstring>{L"'hello'", L"x'y", L"7"}));
  EXPECT_FALSE(parser.GetStringList(*parser.Parameter(L"nested"), strings));
  EXPECT_TRUE(strings.empty());
  EXPECT_FALSE(parser.GetStringList(*parser.Parameter(L"word"), strings));
  // A list read reports an unknown name as an error, while GetString above falls back to the
  // name's own text.
  EXPECT_FALSE(parser.GetStringList(*parser.Parameter(L"nowhere"), strings));
  EXPECT_EQ(parser.GetErrorText(), L"Unable to Dereference \"nowhere\"");

  ListDataElement list;
  EXPECT_TRUE(parser.GetList(*parser.Parameter(L"nested"), list));
  EXPECT_EQ(DescParserW::ValueToText(list), L"((1))");
  EXPECT_FALSE(parser.GetList(*parser.Parameter(L"word"), list));
}

}  // namespace

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataElement.hpp"

namespace Kite {

// The reader of the font descriptor language. A file is a sequence of commands
// ended by semicolons; a command is a command word and parameters, each a token
// or a parenthesised list. The reader splits the file into commands, turns each
// into a list of values and hands it to HandleCommand; it keeps the table of
// names that "Define" fills. Text is handled as 16-bit units.
class DescParserW {
 public:
  DescParserW() = default;
  DescParserW(const DescParserW&) = delete;
  DescParserW& operator=(const DescParserW&) = delete;
  virtual ~DescParserW() = default;

  // Stores the message as the error text; always false.
  virtual bool ReportError(const std::wstring& message);
  // The value defined under the name (letter case ignored), owned by the table; null when none.
  virtual DataElement* LookupDefine(const std::wstring& name);
  // Executes one command: element 0 is the command word, the rest its
  // parameters as tokenized (names unresolved, quotes in place).
  virtual bool HandleCommand(ListDataElement& command) = 0;

  // Reads and executes a whole file (from the archives, else the disk). False
  // when it cannot be opened (nothing reported) or a command failed.
  bool ReadDescriptorFile(const std::string& path);
  bool ParseCommand(const std::wstring& command);
  // Splits text into tokens and lists appended to target. A nested list
  // shares the caller's position; position may be null (start at 0).
  bool Tokenize(const std::wstring& text, ListDataElement& target, bool listEndExpected, std::size_t* position);

  static bool IsLiteral(const std::wstring& text);
  static std::wstring Unquote(const std::wstring& text);
  // Appends the source's values to destination with quotes removed and names
  // replaced by copies of their definitions.
  bool ResolveValues(const ListDataElement& source, ListDataElement& destination);

  // Parameter reads for command handlers; false when the parameter does not
  // have the shape asked for.
  bool GetString(const DataElement& parameter, std::wstring& out);
  bool GetStringList(const DataElement& parameter, std::vector<std::wstring>& out);
  bool GetList(const DataElement& parameter, ListDataElement& out);
  bool GetIntList(const DataElement& parameter, std::vector<int>& out);
  bool GetDoubleList(const DataElement& parameter, std::vector<double>& out);

  // A token as stored; a list as "(" elements joined by ", " ")".
  static std::wstring ValueToText(const DataElement& value);

  const std::wstring& GetErrorText() const { return mError; }

 protected:
  // The effect of "Define" once its parameters are checked: the upper-cased
  // name gets the value, a list resolved, a token replaced by what it names.
  bool Define(const std::wstring& name, const DataElement& value);

  std::wstring mError;
  int mCurrentLineNum = 0;     // where the executing command began, from 1; 0 outside a file
  std::wstring mCurrentCommand;  // the command being collected or executed
  std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

 private:
  bool ReportUndefined(const std::wstring& name);
  bool TokenizeList(const std::wstring& text, ListDataElement& target, bool listEndExpected, std::size_t& position,
                    int depth);
  bool ReadCommands(const std::vector<std::uint16_t>& units);
  bool ResolveInto(const ListDataElement& source, ListDataElement& destination, int depth, std::size_t& count);
  // The nesting depth (a token 0, a list one more than its deepest element)
  // and the number of values, the value itself included.
  static void Measure(const DataElement& value, int depth, int& deepest, std::size_t& count);
};

}  // namespace Kite

#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Tweakable.hpp"

namespace Kite {

// Re-reads the values of the tweakable constants from the source files of
// those used so far. True when at least one of those files changed since the
// last reparse. Every failure is a message box and false; values stored
// before the failure stay. Without a change a warning box lists the files
// parsed.
bool ReparseTweakables();

// Gives the constant a new record and marks its prefix registered.
TweakableRecord* CreateTweakableRecord(TweakablePrefix* prefix);

// Splits the tag text after "KITEMODVAL" into its file part (which keeps its
// trailing ","), key and line.
bool SplitTagText(const std::string& text, std::string* file, int* key, int* line);

// The forms of a tag call's argument, from the text after its "(".
// A string in double quotes with the escapes \" \\ \n and \t.
bool ParseTweakableString(const std::string& text, std::string* value);
// A named constant, or an optional "-" and decimal digits, or "0x" and
// hexadecimal digits; followed by ")".
bool ParseTweakableInt(const std::string& text, int* value);
// An optional "-", digits, optionally "." and digits, then ")" or "f)".
bool ParseTweakableDouble(const std::string& text, double* value);

// Names that an int argument may use in place of a number.
void DefineTweakableName(const std::string& name, std::int32_t value);

// The sites of the program, by source file, and which files hold a constant
// that was used. Built on first use.
class TweakableTable {
 public:
  static TweakableTable& Instance();

  bool Reparse();
  TweakableRecord* Register(TweakablePrefix* prefix);

 private:
  struct Tag {
    TweakablePrefix* prefix = nullptr;
    int line = 0;
  };
  struct File {
    bool registered = false;
    std::map<int, Tag> tags;  // by key: the order of the tag calls in the file
  };

  void FindTags();
  void ScanBlockForTags(char* begin, char* end);
  // False after an error box.
  bool ParseFile(const std::string& name, File& file);

  std::map<std::string, File> files;  // by the tags' file part
  std::int64_t newestTime = 0;
};

}  // namespace Kite

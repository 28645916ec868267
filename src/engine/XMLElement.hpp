#pragma once

#include <map>
#include <string>

namespace Kite {

// One record of the streaming XML reader, reused by the caller from call to call.
struct XMLElement {
  enum Kind : int {
    None = 0,         // nothing read yet (never returned)
    Start = 1,        // start tag, including each empty-element tag
    End = 2,          // end tag, including the one made up for an empty-element tag
    Text = 3,         // text between tags
    Instruction = 4,  // "<?" ... "?>"
    Comment = 5,      // "<!--" ... "-->" (read and discarded, never returned)
  };

  Kind kind = None;
  // The names of the elements open when the record began, outermost first,
  // joined by "/"; for an end tag it still ends with the element being closed.
  std::wstring path;
  // Tags: the element name; text: the text; instruction: the target.
  std::wstring value;
  // Instruction: everything after the target, from the white space that ended it.
  std::wstring body;
  // A start tag's attributes by name; the last occurrence of a name wins.
  std::map<std::wstring, std::wstring> attributes;
};

}  // namespace Kite

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace a3dtool {

// One line of a description: a word, its values, and the nodes of its block
// when the line ends with "{" (closed by a line "}"). Values are words,
// numbers or quoted strings; "#" starts a comment outside quotes.
//
//   object {
//     name "quad"
//     mesh {
//       vertex 0 0 0 0 0 0xFFFFFFFF
//     }
//   }
struct DescriptionNode {
  std::string word;
  std::vector<std::string> values;
  std::vector<DescriptionNode> children;
  int line = 0;  // where it was read, for messages

  DescriptionNode& add(std::string child_word, std::vector<std::string> child_values = {});

  // The first child of that word, or null.
  const DescriptionNode* find(const std::string& child_word) const;
  // Each child of that word, in order.
  std::vector<const DescriptionNode*> all(const std::string& child_word) const;
};

// Reads a whole description; std::runtime_error "line N: ..." when it is not
// one.
std::vector<DescriptionNode> parse_description(const std::string& text);
// Writes nodes as they are read, two blanks of indent per block; strings are
// quoted when they need it, bytes outside printable ASCII escaped as \xHH.
std::string print_description(const std::vector<DescriptionNode>& nodes);

// A value as text that reads back as the same string: quoted and escaped
// unless it is a plain word.
std::string quote(const std::string& text);

// The values' forms: floats in the fewest digits that read back exactly,
// integers in decimal, colours in hexadecimal, flags as true and false.
std::string float_text(float value);
std::string int_text(std::int64_t value);
std::string hex_text(std::uint32_t value);
std::string bool_text(bool value);

// The value at index of a node as each type; std::runtime_error "line N: ..."
// when it is missing or not of that type.
float float_value(const DescriptionNode& node, std::size_t index);
std::int32_t int_value(const DescriptionNode& node, std::size_t index);
std::uint32_t uint_value(const DescriptionNode& node, std::size_t index);
bool bool_value(const DescriptionNode& node, std::size_t index);
const std::string& text_value(const DescriptionNode& node, std::size_t index);

// std::runtime_error "line N: " + message.
[[noreturn]] void fail(const DescriptionNode& node, const std::string& message);

}  // namespace a3dtool

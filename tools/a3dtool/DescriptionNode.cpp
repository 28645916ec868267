/*
 * Reads description text into a tree of nodes, prints such a tree, and converts single values
 * between text and typed form. A tokenizer hands over the tokens of one line at a time, and the
 * parser adds each line as a node to the innermost open block. Values stay text in the tree until
 * a typed accessor asks for them, and the line number kept in the node lets its error point at the
 * source. Reading and printing share one definition of a plain word, which is what lets printed
 * values be read back.
 */
#include "DescriptionNode.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace a3dtool {

namespace {

// Decides both what the tokenizer reads without quotes and what quote prints without them, so a
// change here affects both. The signs and the dot let numbers such as -1.5e+3 stay bare.
bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
         c == '+' || c == '.';
}

[[noreturn]] void fail_at(int line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits the text into lines of tokens; a quoted token keeps its quote mark
// in front so that it is never taken for "{" or "}".
class Tokenizer {
 public:
  // Keeps a reference to the text, which must outlive the tokenizer.
  explicit Tokenizer(const std::string& text) : text_(text) {}

  // The tokens of the next line that has any and the number of that line;
  // false at the end.
  bool next_line(std::vector<std::string>& tokens, int& line) {
    tokens.clear();
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        ++at_;
        // The count moves on before the line is returned, which is why the caller's number is
        // taken at the line's first token. Blank lines and lines with just a comment are counted
        // but not returned.
        ++line_;
        if (!tokens.empty()) return true;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
        continue;
      }
      // Stops in front of the line break, so the branch above still counts it and ends the line.
      if (c == '#') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        continue;
      }
      if (tokens.empty()) line = line_;
      tokens.push_back(token());
    }
    // A last line without a line break still counts when it has tokens.
    return !tokens.empty();
  }

 private:
  std::string token() {
    const char c = text_[at_];
    if (c == '"') return quoted();
    // A brace is a token of its own even without blanks around it: "mesh{" gives "mesh" and "{".
    if (c == '{' || c == '}') {
      ++at_;
      return std::string(1, c);
    }
    if (!is_word_character(c)) fail_at(line_, std::string("unexpected character '") + c + "'");
    const std::size_t start = at_;
    while (at_ < text_.size() && is_word_character(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // The quoted string with its opening mark in front.
  std::string quoted() {
    std::string value(1, '"');
    ++at_;
    while (true) {
      // A string cannot run over a line end. A line break inside a value is written as \x0A, which
      // is also how quote prints it.
      if (at_ >= text_.size() || text_[at_] == '\n') fail_at(line_, "a string is not closed");
      const char c = text_[at_++];
      if (c == '"') return value;
      if (c != '\\') {
        value += c;
        continue;
      }
      if (at_ >= text_.size()) fail_at(line_, "a string is not closed");
      const char escaped = text_[at_++];
      if (escaped == 'x') {
        // Exactly two digits belong to the escape: \x41 is 4 * 16 + 1 = 65, the letter A, and a
        // third digit would be ordinary text. The bounds checks turn a text that ends here into
        // the same error as a wrong digit.
        const int high = at_ < text_.size() ? hex_digit(text_[at_]) : -1;
        const int low = at_ + 1 < text_.size() ? hex_digit(text_[at_ + 1]) : -1;
        if (high < 0 || low < 0) fail_at(line_, "\\x needs two hexadecimal digits");
        value += static_cast<char>(high * 16 + low);
        at_ += 2;
      } else if (escaped == '"' || escaped == '\\') {
        value += escaped;
      } else {
        fail_at(line_, std::string("unknown escape \\") + escaped);
      }
    }
  }

  const std::string& text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

// Tokens are never empty, so the first character exists. Just the marker is removed; a quote mark
// that belongs to the value stays.
std::string unquoted(const std::string& token) { return token[0] == '"' ? token.substr(1) : token; }

// The word is printed as it stands, unlike the values, so it has to be a plain word. A block
// without children is printed without braces and reads back as the same node.
void print_node(const DescriptionNode& node, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += node.word;
  for (const std::string& value : node.values) {
    out += ' ';
    out += quote(value);
  }
  if (node.children.empty()) {
    out += "\n";
    return;
  }
  out += " {\n";
  for (const DescriptionNode& child : node.children) print_node(child, depth + 1, out);
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += "}\n";
}

// The message counts from one: asking for index 2 of a node with two values says that it needs 3.
const std::string& value_at(const DescriptionNode& node, std::size_t index) {
  if (index >= node.values.size()) fail(node, "\"" + node.word + "\" needs " + std::to_string(index + 1) + " values");
  return node.values[index];
}

}  // namespace

DescriptionNode& DescriptionNode::add(std::string child_word, std::vector<std::string> child_values) {
  children.push_back(DescriptionNode{std::move(child_word), std::move(child_values), {}, 0});
  return children.back();
}

const DescriptionNode* DescriptionNode::find(const std::string& child_word) const {
  for (const DescriptionNode& child : children)
    if (child.word == child_word) return &child;
  return nullptr;
}

std::vector<const DescriptionNode*> DescriptionNode::all(const std::string& child_word) const {
  std::vector<const DescriptionNode*> found;
  for (const DescriptionNode& child : children)
    if (child.word == child_word) found.push_back(&child);
  return found;
}

std::vector<DescriptionNode> parse_description(const std::string& text) {
  Tokenizer tokenizer(text);
  DescriptionNode root;
  // The path from the root to the innermost open block. These pointers into child vectors stay
  // valid because nodes are added to the last entry alone: the vector that holds an open block
  // does not grow until that block is closed.
  std::vector<DescriptionNode*> open{&root};
  std::vector<std::string> tokens;
  int line = 0;
  while (tokenizer.next_line(tokens, line)) {
    if (tokens.size() == 1 && tokens[0] == "}") {
      if (open.size() == 1) fail_at(line, "\"}\" closes no block");
      open.pop_back();
      continue;
    }
    // A quoted "{" still carries its quote mark here, so it does not open a block.
    const bool opens = tokens.back() == "{";
    if (opens) tokens.pop_back();
    // A line with nothing but "{" has no tokens left after the removal and fails here.
    if (tokens.empty() || tokens[0][0] == '"') fail_at(line, "a line must begin with a word");
    DescriptionNode& node = open.back()->add(tokens[0]);
    node.line = line;
    for (std::size_t index = 1; index < tokens.size(); ++index) {
      if (tokens[index] == "{" || tokens[index] == "}") fail_at(line, "braces stand alone at the end of a line");
      node.values.push_back(unquoted(tokens[index]));
    }
    if (opens) open.push_back(&node);
  }
  // Reports the innermost block still open, at the line where it began rather than at the end of
  // the text.
  if (open.size() > 1) fail_at(open.back()->line, "the block of \"" + open.back()->word + "\" is not closed");
  return root.children;
}

std::string print_description(const std::vector<DescriptionNode>& nodes) {
  std::string out;
  for (const DescriptionNode& node : nodes) print_node(node, 0, out);
  return out;
}

std::string quote(const std::string& text) {
  // Empty text needs quotes, or the value would vanish when the line is read back.
  bool plain = !text.empty();
  for (const char c : text) plain = plain && is_word_character(c);
  if (plain) return text;
  std::string out = "\"";
  for (const char c : text) {
    // As an unsigned byte, a character above 0x7F compares as 128 to 255 instead of possibly
    // negative, and prints as two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Room for the backslash, the x, two digits and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string float_text(float value) {
  char text[32];
  // Nine significant digits are enough for any 32-bit float, so the loop ends with an exact text.
  // 0.1 stops at six digits, while 16777216 needs eight. A NaN equals nothing, itself included, so
  // it is accepted at once.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::isnan(value) || std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string int_text(std::int64_t value) { return std::to_string(value); }

std::string hex_text(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string bool_text(bool value) { return value ? "true" : "false"; }

float float_value(const DescriptionNode& node, std::size_t index) {
  const std::string& text = value_at(node, index);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') fail(node, "\"" + text + "\" is not a number");
  return value;
}

std::int32_t int_value(const DescriptionNode& node, std::size_t index) {
  const std::string& text = value_at(node, index);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so an older error would otherwise be
  // taken for this one. Base 0 reads 0x10 as 16 and 010 as 8. Parsing in 64 bits lets the range
  // check see values such as 2147483648 and refuse them.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (end == text.c_str() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
    fail(node, "\"" + text + "\" is not a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

std::uint32_t uint_value(const DescriptionNode& node, std::size_t index) {
  const std::string& text = value_at(node, index);
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  // strtoull accepts a minus sign and wraps the result: -18446744073709551615 would come back as
  // 1. The sign is therefore refused separately.
  if (end == text.c_str() || *end != '\0' || errno != 0 || text[0] == '-' || value > UINT32_MAX)
    fail(node, "\"" + text + "\" is not an unsigned 32-bit integer");
  return static_cast<std::uint32_t>(value);
}

// Just the two exact lower-case words count; 1 and True are errors.
bool bool_value(const DescriptionNode& node, std::size_t index) {
  const std::string& text = value_at(node, index);
  if (text == "true") return true;
  if (text == "false") return false;
  fail(node, "\"" + text + "\" is neither true nor false");
}

// The reference points into the node and holds as long as that value does.
const std::string& text_value(const DescriptionNode& node, std::size_t index) { return value_at(node, index); }

void fail(const DescriptionNode& node, const std::string& message) { fail_at(node.line, message); }

}  // namespace a3dtool

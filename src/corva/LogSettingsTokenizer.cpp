/*
 * Turns the characters of a settings stream into tokens, looking at most one character ahead. The
 * first character after white space chooses the kind of token, and a helper then consumes the rest
 * of it. Signs and stars are normalised into a short value text, which int_value later turns into
 * a number. The end of the stream ends each loop, so a text cut short still gives a token.
 */
#include "corva/LogSettingsTokenizer.hpp"

#include "corva/Exception.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace corva {

namespace {

using traits = std::istream::traits_type;

// These tests take the int that peek and get return, so the end of the stream can be passed in and
// matches none of them.
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

void skip_space(std::istream& in) {
  while (is_space(in.peek())) in.get();
}

// The character that a backslash followed by c stands for.
char escaped(int c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return static_cast<char>(c);
  }
}

}  // namespace

std::string read_log_level_value(std::istream& in, char sign) {
  skip_space(in);
  // Only "=" arrives without a sign and may find one here: "= -5" gives "-5".
  if (sign == 0 && (in.peek() == '+' || in.peek() == '-')) sign = static_cast<char>(in.get());
  std::string text = sign != 0 ? std::string(1, sign) : std::string();
  skip_space(in);
  const int c = in.get();
  if (c == '*') return sign == '-' ? "-*" : "+*";
  if (is_digit(c)) {
    text += static_cast<char>(c);
    while (is_digit(in.peek())) text += static_cast<char>(in.get());
    return text;
  }
  // Neither a star nor a digit: the character goes back for the next token and a star is assumed,
  // so "+x" gives "+*" and "=x" a bare "*".
  if (c != traits::eof()) in.unget();
  return text + "*";
}

int LogSettingsTokenizer::int_value(const std::string& text) {
  // Only a signed star is special; a bare "*" falls through to strtoll and gives 0.
  if (text.size() == 2 && text[1] == '*') return text[0] == '-' ? -INT_MAX : INT_MAX;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  // Numbers beyond the range of int stop at its ends: "99999999999" gives INT_MAX.
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string LogSettingsTokenizer::rest_of_line() {
  std::string text;
  for (int c = in_.peek(); c != traits::eof() && c != '\n'; c = in_.peek()) text += static_cast<char>(in_.get());
  return text;
}

void LogSettingsTokenizer::skip_letters() {
  while (is_letter(in_.peek())) in_.get();
}

std::string LogSettingsTokenizer::section_name() {
  skip_space(in_);
  std::string name;
  int quote = in_.peek();
  if (quote == '"' || quote == '\'') {
    in_.get();
  } else {
    // Without quotes the bracket itself is the terminator, and the loop below consumes it.
    quote = ']';
    // The first character begins the name whatever it is: no name is empty.
    const int first = in_.get();
    if (first == traits::eof()) return name;
    if (first != '\\') name += static_cast<char>(first);
    else if (const int next = in_.get(); next != traits::eof()) name += escaped(next);
  }
  for (int c = in_.get(); c != traits::eof() && c != quote && c != ']'; c = in_.get()) {
    if (c == '\\') {
      // The escaped character is taken here, before the loop's test can see it, so [a\]b] gives
      // the name "a]b".
      c = in_.get();
      if (c == traits::eof()) break;
      name += escaped(c);
    } else {
      name += static_cast<char>(c);
    }
  }
  // The loop has consumed the closing quote; the bracket after it must go too, or it would come
  // back as a token of its own.
  if (quote != ']') {
    skip_space(in_);
    in_.get();
  }
  return name;
}

LogSettingsToken LogSettingsTokenizer::next() {
  skip_space(in_);
  const int c = in_.get();
  switch (c) {
    case traits::eof(): return {LogSettingsToken::end, {}};
    case '#':
      // The word attached to the hash is dropped and the text begins after the blanks: "#abc def"
      // gives "def". The newline is not skipped, or the next line would be taken as the text.
      skip_letters();
      while (is_space(in_.peek()) && in_.peek() != '\n') in_.get();
      return {LogSettingsToken::hash_line, rest_of_line()};
    case ';': return {LogSettingsToken::comment, rest_of_line()};
    case '/':
      if (in_.get() == '/') return {LogSettingsToken::comment, rest_of_line()};
      return {LogSettingsToken::nothing, {}};
    case '[': return {LogSettingsToken::section, section_name()};
    // The first letter alone decides, in lower case; the letters after it are skipped, so "e" and
    // "error" are the same keyword.
    case 'e': skip_letters(); return {LogSettingsToken::error_keyword, {}};
    case 'w': skip_letters(); return {LogSettingsToken::warning_keyword, {}};
    case 'i': skip_letters(); return {LogSettingsToken::info_keyword, {}};
    case '*': return {LogSettingsToken::value, "+*"};
    case '=': return {LogSettingsToken::value, read_log_level_value(in_, 0)};
    case '+':
    case '-': {
      skip_space(in_);
      // Only peeked at, since the character may be the first digit or the star of the value.
      const int after = in_.peek();
      if (after == '=') throw_exception("NOT IMPLEMENTED");
      if (after == traits::eof()) return {LogSettingsToken::nothing, {}};
      return {LogSettingsToken::value, read_log_level_value(in_, static_cast<char>(c))};
    }
    default: return {LogSettingsToken::nothing, {}};
  }
}

}  // namespace corva

/*
 * Matches file names against DOS-style patterns without backtracking. translate turns the pattern
 * into elements whose meaning depends on the following character, and wildcard_match then walks
 * the name once, keeping the set of pattern positions reachable so far. skippable tells which
 * elements may match nothing at the current place.
 */
#include "platform/wildcard.hpp"

#include "platform/code_page.hpp"

#include <vector>

namespace platform {
namespace {

// The pattern's characters after the DOS translation of "*", "?" and ".".
enum class Token { literal, star, dos_star, dos_qm, dos_dot };

struct Element {
  Token token;
  char upper;  // the upper-cased character of a literal
};

// "*.*" becomes dos_star, dos_dot, star, while in "*.txt" the "." stays a literal because a "t"
// follows it.
std::vector<Element> translate(std::string_view pattern) {
  std::vector<Element> elements;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '?')
      elements.push_back({Token::dos_qm, 0});
    else if (c == '*')
      elements.push_back({next == '.' ? Token::dos_star : Token::star, 0});
    else if (c == '.' && (next == '?' || next == '*' || next == '\0'))
      elements.push_back({Token::dos_dot, 0});
    else
      elements.push_back({Token::literal, upper_case_ansi(c)});
  }
  return elements;
}

// Whether an element may be passed over without taking a character at this point of the name.
bool skippable(Token token, std::string_view name, std::size_t at) {
  bool at_end = at == name.size();
  switch (token) {
    case Token::star:
    case Token::dos_star: return true;
    case Token::dos_qm: return at_end || name[at] == '.';
    case Token::dos_dot: return at_end;
    default: return false;
  }
}

bool dot_follows(std::string_view name, std::size_t at) { return name.find('.', at + 1) != std::string_view::npos; }

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  const std::vector<Element> elements = translate(pattern);
  const std::size_t n = elements.size();
  // Every pattern position reachable after the name's first `at` characters.
  std::vector<char> reach(n + 1, 0), next(n + 1, 0);
  reach[0] = 1;
  for (std::size_t at = 0;; ++at) {
    // Ascending order lets one sweep pass a whole run of skippable elements, as reach[i + 1] is
    // set before it is read.
    for (std::size_t i = 0; i < n; ++i)
      if (reach[i] && skippable(elements[i].token, name, at)) reach[i + 1] = 1;
    // Tested after the sweep, so that trailing elements able to match nothing are already passed.
    if (at == name.size()) return reach[n] != 0;
    const char c = name[at];
    std::fill(next.begin(), next.end(), 0);
    for (std::size_t i = 0; i < n; ++i) {
      if (!reach[i]) continue;
      switch (elements[i].token) {
        // A star stays at its own position after taking a character; the sweep above moves past
        // it.
        case Token::star: next[i] = 1; break;
        case Token::dos_star:
          // With "*.txt" and "a.b.txt" the first "." is taken, since another follows, and the last
          // is left to the literal.
          if (c != '.' || dot_follows(name, at)) next[i] = 1;  // never takes the last "."
          break;
        case Token::dos_qm:
          if (c != '.') next[i + 1] = 1;
          break;
        case Token::dos_dot:
          if (c == '.') next[i + 1] = 1;
          break;
        case Token::literal:
          if (upper_case_ansi(c) == elements[i].upper) next[i + 1] = 1;
          break;
      }
    }
    reach.swap(next);
  }
}

bool has_wildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

}  // namespace platform

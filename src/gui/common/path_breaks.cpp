#include "gui/common/path_breaks.hpp"

#include <vector>

namespace corva::tidewell::gui {

namespace {

bool is_separator(wchar_t c) { return c == L'/' || c == L'\\'; }

// The parts of a word, each ending after a separator, the last with the rest.
std::vector<std::wstring> parts_of(const std::wstring& word) {
  std::vector<std::wstring> parts(1);
  for (const wchar_t c : word) {
    parts.back() += c;
    if (is_separator(c)) parts.emplace_back();
  }
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

std::vector<std::wstring> split(const std::wstring& text, wchar_t at) {
  std::vector<std::wstring> pieces(1);
  for (const wchar_t c : text) {
    if (c == at)
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

// One paragraph (no line breaks), laid out word by word: `line` is what the
// spot's current line holds.
class ParagraphLayout {
 public:
  ParagraphLayout(int width, const TextWidth& measure) : width_(width), measure_(measure) {}

  void add_word(const std::wstring& word, bool first) {
    if (!first) out_ += L' ';
    const std::vector<std::wstring> parts = parts_of(word);
    if (parts.size() < 2 || fits(word)) return place(word, first);
    for (std::size_t index = 0; index < parts.size(); ++index) {
      if (index == 0) {
        place(parts[index], first);
      } else if (fits(line_ + parts[index])) {
        line_ += parts[index];
      } else {
        out_ += L'\n';
        line_ = parts[index];
      }
      if (index != 0) out_ += parts[index];
    }
  }

  const std::wstring& text() const { return out_; }

 private:
  bool fits(const std::wstring& line) const { return measure_(line) <= width_; }

  // A piece that begins a word: on the line after a blank when it fits,
  // else where the spot breaks the line, at that blank.
  void place(const std::wstring& piece, bool first) {
    out_ += piece;
    const std::wstring longer = first ? piece : line_ + L' ' + piece;
    line_ = first || fits(longer) ? longer : piece;
  }

  const int width_;
  const TextWidth& measure_;
  std::wstring line_;
  std::wstring out_;
};

}  // namespace

std::wstring break_long_paths(const std::wstring& text, int width, const TextWidth& measure) {
  std::wstring result;
  bool first_paragraph = true;
  for (const std::wstring& paragraph : split(text, L'\n')) {
    if (!first_paragraph) result += L'\n';
    first_paragraph = false;
    ParagraphLayout layout(width, measure);
    bool first_word = true;
    for (const std::wstring& word : split(paragraph, L' ')) {
      layout.add_word(word, first_word);
      first_word = false;
    }
    result += layout.text();
  }
  return result;
}

}  // namespace corva::tidewell::gui

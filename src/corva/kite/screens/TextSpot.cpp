/*
 * Breaks a text into lines that fit the spot's width and draws them, with part of the characters
 * in full colour and the next ones faded, which gives a typing effect. Layout is done on demand:
 * changes of text, font or size clear the lines, and the next draw or query lays them out again.
 * An empty list of lines therefore means that layout is due. Alignment and colour are applied
 * while drawing and need no new layout.
 */
#include "corva/kite/screens/TextSpot.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "corva/ProfileScope.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

// Each search starts again at the beginning, so the replacement must not contain the pattern, or
// the loop would not end; an empty pattern would not end either.
void replace_every(std::wstring& text, const std::wstring& from, const std::wstring& to) {
  for (std::size_t at = text.find(from); at != std::wstring::npos; at = text.find(from)) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

// Holds a reference to its spot because layout and alignment read the spot's current position and
// dimensions.
struct TextSpot::Impl {
  explicit Impl(TextSpot& owner) : owner(owner) {}

  // Both ends are included. A last index before the first gives an empty string, as for the blank
  // line between two newlines.
  std::wstring slice(int first, int last) const {
    return last < first ? std::wstring() : text.substr(first, last - first + 1);
  }

  // Greedy line breaking. line_start is the index just before the line's first character, so -1 at
  // the beginning, and consumed counts the characters dealt with, including the spaces and
  // newlines dropped at breaks. With 10 pixel characters and a width of 35, "ab cd" overflows at
  // "c": "ab" becomes a line, consumed is 3, and "cd" follows as the second line.
  void layout() {
    lines.clear();
    size = {};
    if (font == nullptr) return;
    const int width = owner.dimensions().width;
    const int n = static_cast<int>(text.size());
    // The first paragraph takes just the horizontal offset; paragraphs after a newline take both.
    math::Point2<int> start(paragraph_offset.x, 0);
    int line_start = -1;
    int last_space = -1;
    int consumed = 0;
    const auto append = [&](int first, int last) {
      lines.push_back({slice(first, last), start});
      return last < first ? 0 : last - first + 1;
    };
    for (int i = 0; i < n; ++i) {
      const wchar_t c = text[i];
      if (c == L' ') last_space = i;
      if (c == L'\n') {
        consumed += append(line_start + 1, i - 1) + 1;
        start = paragraph_offset;
        line_start = i;
        last_space = -1;
        continue;
      }
      // The indent counts towards the width. The test below is strict, so a line exactly as wide
      // as the spot still fits.
      const int w = start.x + font->StringWidth(slice(line_start + 1, i));
      if (w > width) {
        if (last_space != -1) {
          consumed += append(line_start + 1, last_space - 1) + 1;
          line_start = last_space;
          last_space = -1;
          // Lines made by wrapping get no paragraph offset.
          start = {};
        } else if (break_long_words) {
          consumed += append(line_start + 1, i - 1);
          // Character i did not fit and becomes the first of the next line.
          line_start = i - 1;
          start = {};
        }
      } else if (i == n - 1) {
        consumed += append(line_start + 1, i);
        start = {};
      }
    }
    // Picks up what a break on the last character leaves over: "abcd" with 10 pixel characters and
    // a width of 35 gives "abc" in the loop and "d" here. A newline at the very end is already
    // consumed and adds no blank line.
    if (consumed < n) lines.push_back({text.substr(consumed), start});
    measure_extent();
  }

  void measure_extent() {
    size = {};
    for (const Line& line : lines) {
      size.width = std::max(size.width, line.offset.x + font->StringWidth(line.text));
      size.height += line.offset.y + font->GetHeight() + font->mLineSpacingOffset;
    }
    // Spacing lies between lines, not after the last: three lines of height 20 with a spacing of 4
    // are 3 * 24 - 4 = 68 high.
    if (!lines.empty()) size.height -= font->mLineSpacingOffset;
  }

  void ensure_layout() {
    if (lines.empty()) layout();
  }

  // In 64 bits: a spot placed near the end of the int range (a story's
  // phrase file says where) must not overflow on its way to being skipped.
  std::int64_t line_x(const std::wstring& line) const {
    const std::int64_t left = owner.position().x;
    const std::int64_t width = owner.dimensions().width;
    // Text alignment goes by each line's own width and takes precedence over the block alignment
    // below. In a spot 200 wide a line of 80 starts at 60 when centred and at 120 when right
    // aligned.
    if (align == align_center) return left + (width - font->StringWidth(line)) / 2;
    if (align == align_right) return left + width - font->StringWidth(line);
    // Moves the whole block by its widest line, so that the lines keep a common left edge: a
    // widest line of 120 in a spot of 200 puts them all at 40.
    if (rect_align_hor == 1) return left + (width - size.width) / 2;
    if (rect_align_hor == 2) return left + width - size.width;
    return left;
  }

  std::int64_t first_baseline() const {
    const std::int64_t height = owner.dimensions().height;
    std::int64_t y = std::int64_t{owner.position().y} + font->mAscent;
    // A text 68 high in a spot 100 high moves down by 16 here, or by 32 when set to the bottom. A
    // text taller than the spot gives a negative shift and starts above it.
    if (rect_align_ver == 1) y += (height - size.height) / 2;
    if (rect_align_ver == 2) y += height - size.height;
    return y;
  }

  // A text whose pen lies outside the int range is on no surface: not drawn.
  void draw_string(Kite::Graphics* g, std::int64_t x, std::int64_t y, const std::wstring& s, const Kite::Color& c,
                   const Kite::Rect& clip) const {
    if (!fits_int(x) || !fits_int(y)) return;
    font->DrawString(g, static_cast<int>(x), static_cast<int>(y), s, c, clip);
  }

  static bool fits_int(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
  }

  TextSpot& owner;
  std::wstring text;
  Kite::Font* font = nullptr;
  Kite::Color color;
  int align = align_left;
  int rect_align_hor = 0;
  int rect_align_ver = 0;
  // The first shown characters are drawn in full colour and the next appearing ones with reduced
  // alpha; the rest are left out. Both count characters of the laid out lines, without the
  // separators dropped at breaks.
  int shown = 0;
  int appearing = 0;
  float appearing_alpha_factor = 0.5f;
  math::Dimensions2<int> size;
  bool break_long_words = true;
  math::Point2<int> paragraph_offset;
  std::function<void()> on_text_changed;
  std::vector<Line> lines;
};

TextSpot::TextSpot() : impl_(std::make_unique<Impl>(*this)) {}
TextSpot::~TextSpot() = default;

void TextSpot::on_draw(Kite::Graphics* g) {
  ProfileScope scope("TextSpot::on_draw");
  Kite::Font* font = impl_->font;
  if (impl_->text.empty() || font == nullptr) return;
  impl_->ensure_layout();
  const math::Dimensions2<int> spot = dimensions();
  // Spends the two counts line by line. With shown 7 and appearing 2, "hello" and "world" come out
  // as "hello" and "wo" in full colour, "rl" faded and no "d".
  std::int64_t y = impl_->first_baseline();
  int shown = impl_->shown;
  int appearing = impl_->appearing;
  Kite::Color appearing_color = impl_->color;
  appearing_color.alpha = static_cast<int>(static_cast<float>(impl_->color.alpha) * impl_->appearing_alpha_factor);
  // The clip includes the graphics translation, while the pen positions are passed without it. The
  // additions of 1 saturate, so a spot of the largest int size does not overflow.
  const Kite::Rect clip(Kite::TruncateToInt(static_cast<float>(position().x) + g->mTransX),
                        Kite::TruncateToInt(static_cast<float>(position().y) + g->mTransY),
                        Kite::SaturatingAdd(spot.width, 1), Kite::SaturatingAdd(spot.height, 1));
  for (const Line& line : impl_->lines) {
    if (shown == 0 && appearing == 0) break;
    std::wstring s = line.text;
    std::int64_t x = line.offset.x + impl_->line_x(s);
    y += line.offset.y;
    if (shown > 0) {
      const int length = static_cast<int>(s.size());
      if (shown >= length) {
        impl_->draw_string(g, x, y, s, impl_->color, clip);
        shown -= length;
        s.clear();
      } else {
        const std::wstring head = s.substr(0, shown);
        impl_->draw_string(g, x, y, head, impl_->color, clip);
        s = s.substr(shown);
        // Moves the pen past the head and adds the kerning between its last character and the next
        // one, so that the faded part joins where the undivided line would have it.
        x += std::int64_t{font->StringWidth(head)} + font->CharWidthKern(s.front(), head.back()) -
             font->CharWidth(s.front());
        shown = 0;
      }
    }
    // A line used up by the shown characters is empty by now, and the fading then starts on the
    // next line.
    if (shown == 0 && appearing > 0 && !s.empty()) {
      const int length = static_cast<int>(s.size());
      const int count = std::min(appearing, length);
      impl_->draw_string(g, x, y, s.substr(0, count), appearing_color, clip);
      appearing = appearing >= length ? appearing - length : 0;
    }
    y += std::int64_t{font->GetHeight()} + font->mLineSpacingOffset;
  }
}

// Line breaks depend on the width, so a new size needs a new layout.
void TextSpot::on_resized() { impl_->lines.clear(); }

void TextSpot::set_text(const std::wstring& text) {
  // Compared with the stored text, in which the escapes are already replaced: a text holding an
  // escape counts as changed even when it is set twice.
  if (text == impl_->text) return;
  std::wstring replaced = text;
  replace_every(replaced, L"\\n", L"\n");
  replace_every(replaced, L"&quot;", L"\"");
  replace_every(replaced, L"\\t", L"    ");
  impl_->text = std::move(replaced);
  impl_->lines.clear();
  // The new text is fully visible at first, so a typing effect has to set its counts after the
  // text. The callback comes last and sees the new text and count.
  impl_->shown = static_cast<int>(impl_->text.size());
  if (impl_->on_text_changed) impl_->on_text_changed();
}

const std::wstring& TextSpot::text() const { return impl_->text; }

void TextSpot::set_font(Kite::Font* font) {
  impl_->font = font;
  impl_->lines.clear();
}

Kite::Font* TextSpot::font() const { return impl_->font; }
void TextSpot::set_color(const Kite::Color& color) { impl_->color = color; }
const Kite::Color& TextSpot::color() const { return impl_->color; }
void TextSpot::set_align(int align) { impl_->align = align; }
void TextSpot::set_rect_alignment_hor(int align) { impl_->rect_align_hor = align; }
void TextSpot::set_rect_alignment_ver(int align) { impl_->rect_align_ver = align; }
void TextSpot::set_shown_chars(int count) { impl_->shown = count; }

void TextSpot::set_appearing_chars(int count, float alpha_factor) {
  impl_->appearing = count;
  impl_->appearing_alpha_factor = alpha_factor;
}

int TextSpot::shown_chars() const { return impl_->shown; }
int TextSpot::appearing_chars() const { return impl_->appearing; }
float TextSpot::appearing_alpha_factor() const { return impl_->appearing_alpha_factor; }

void TextSpot::set_paragraph_offset(const math::Point2<int>& offset) { impl_->paragraph_offset = offset; }
void TextSpot::set_on_text_changed(std::function<void()> callback) { impl_->on_text_changed = std::move(callback); }

void TextSpot::fit_to_text() {
  impl_->ensure_layout();
  set_dimensions(impl_->size);
}

int TextSpot::line_count() {
  // An empty text has no lines, and the layout is not tried for it.
  if (!impl_->text.empty()) impl_->ensure_layout();
  return static_cast<int>(impl_->lines.size());
}

std::wstring TextSpot::line_text(int index) {
  // line_count() also makes sure that the lines are laid out before they are indexed.
  const int count = line_count();
  return index >= 0 && index < count ? impl_->lines[index].text : std::wstring();
}

math::Point2<int> TextSpot::line_offset(int index) {
  const int count = line_count();
  return index >= 0 && index < count ? impl_->lines[index].offset : math::Point2<int>();
}

math::Dimensions2<int> TextSpot::extent() {
  // Without a font the layout yields no lines and a zero size.
  impl_->ensure_layout();
  return impl_->size;
}

}  // namespace corva::kite

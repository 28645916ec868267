// Text through the context's font: colour tags, justification and word wrap.
#include <algorithm>

#include "engine/Font.hpp"
#include "engine/Graphics.hpp"

namespace Kite {

namespace {

constexpr int kTagLength = 8;  // "^", six hexadecimal digits or "oldclr", one closing character

// A character that is no hexadecimal digit counts as 0, so a malformed tag still gives a colour.
int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return 0;
}

// The RGB of the tag starting with the caret at text[at]: six hexadecimal
// digits, "oldclr" for oldColor, or black for any other word beginning "o".
std::uint32_t TagColor(const std::wstring& text, std::size_t at, std::uint32_t oldColor) {
  if (text[at + 1] == L'o') return text.compare(at + 1, 6, L"oldclr") == 0 ? oldColor & 0xFFFFFF : 0;
  std::uint32_t rgb = 0;
  // Each digit shifts the earlier ones up by four bits: "FF8000" ends as 0xFF8000. The caller has
  // made sure that all eight characters of the tag exist.
  for (std::size_t i = at + 1; i < at + 7; ++i) rgb = rgb << 4 | static_cast<std::uint32_t>(HexDigit(text[i]));
  return rgb;
}

}  // namespace

void Graphics::DrawString(const std::wstring& text, int x, int y) {
  if (mFont != nullptr) mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

// Cuts the text at its colour tags and draws or measures it segment by segment, returning the
// summed width. Justification 0 centres and 1 aligns right, using a measuring call first; with
// width 200 and text 50 wide, x moves by 75 or 150.
int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw,
                          int offset, int length, int oldColor) {
  if (mFont == nullptr) return 0;
  // Fixed before the loop, because each drawn tag changes mColor and "oldclr" must still find the
  // colour from before.
  if (oldColor == -1) oldColor = static_cast<int>(mColor.ToARGB());
  if (draw && (justification == 0 || justification == 1)) {
    const int measured = WriteString(text, x, y, width, -1, false, offset, length, oldColor);
    x += justification == 0 ? (width - measured) / 2 : width - measured;
  }
  const int size = static_cast<int>(text.size());
  const int start = std::clamp(offset, 0, size);
  // Comparing with size - start avoids overflow in start + length. With size 10, offset 4 and
  // length 20 the end is 10; a negative length also means the rest of the text.
  const int end = length < 0 || length > size - start ? size : start + length;

  std::wstring segment;
  int runningWidth = 0;
  for (int p = start; p < end; ++p) {
    if (text[p] != L'^' || !mColorTags) {
      segment += text[p];
      continue;
    }
    if (p + 1 < end && text[p + 1] == L'^') {
      segment += L'^';
      ++p;
      continue;
    }
    // With end 20 a tag can start at 12 at the latest. This keeps TagColor within the text; the
    // segment gathered so far is still drawn below.
    if (p > end - kTagLength) break;  // an incomplete tag and all after it are dropped
    const Color tagColor(TagColor(text, p, static_cast<std::uint32_t>(oldColor)));
    if (draw) {
      DrawString(segment, x + runningWidth, y);
      // The segment before the tag had to be drawn first, since DrawString uses mColor. The new
      // colour outlasts this call, which carries it over to the next wrapped line.
      SetColor(Color(tagColor.red, tagColor.green, tagColor.blue, mColor.alpha));
    }
    runningWidth += mFont->StringWidth(segment);
    segment.clear();
    p += kTagLength - 1;
  }
  if (draw) DrawString(segment, x + runningWidth, y);
  return runningWidth + mFont->StringWidth(segment);
}

// Characters offset .. offset + length - 1, cut at maxChars; -1 when the cut
// leaves nothing.
int Graphics::WriteLimited(const std::wstring& text, int x, int y, int width, int justification, int offset,
                           int length, int oldColor, int maxChars) {
  // maxChars counts from the start of the whole text: offset 10, length 8 and maxChars 14 leave a
  // length of 4.
  if (maxChars < offset + length) length = maxChars - offset;
  // A negative length must not reach WriteString, where it would mean the rest of the text.
  if (length <= 0) return -1;
  return WriteString(text, x, y, width, justification, true, offset, length, oldColor);
}

// Adds up character widths and remembers the last space. Once the width passes rect.width, the
// line is written up to that space, or up to the current character if there was none, and the scan
// resumes from there. rect.height plays no part.
int Graphics::WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
                               int* maxWidth, int maxChars, int* lastWidth) {
  if (mFont == nullptr) return 0;
  const Color startColor = mColor;
  // Opaque colours lose their alpha byte so that opaque white is not taken for -1.
  const int oldColor = static_cast<int>(mColor.alpha == 255 ? mColor.ToARGB() & 0xFFFFFF : mColor.ToARGB());
  const int size = static_cast<int>(text.size());
  if (maxChars < 0) maxChars = size;
  int yOffset = mFont->GetAscent() - mFont->GetAscentPadding();
  if (lineSpacing == -1) lineSpacing = mFont->GetLineSpacing();

  int pos = 0, lineStart = 0, currentWidth = 0, breakPos = -1, widest = 0, indent = 0;
  wchar_t previous = 0, c = 0;
  // The first line continues after text already written, so it starts with that width used up and
  // is shifted by it. Later lines start at rect.x.
  if (lastWidth != nullptr) indent = currentWidth = *lastWidth;

  while (pos < size) {
    c = text[pos];
    if (mColorTags && c == L'^' && pos + 1 < size) {
      if (text[pos + 1] != L'^') {  // a tag takes no width
        pos += kTagLength;
        continue;
      }
      ++pos;  // "^^" counts as one "^"
    } else if (c == L' ') {
      breakPos = pos;
    } else if (c == L'\n') {
      // Pushes the width past the limit so that the wrapping code below runs with the newline as
      // its break.
      currentWidth = rect.width + 1;
      breakPos = pos;
      ++pos;
    }
    currentWidth += mFont->CharWidthKern(c, previous);
    previous = c;
    if (currentWidth <= rect.width) {
      ++pos;
      continue;
    }

    int lineWidth;
    if (breakPos == -1) {
      // Normally the character that overflowed starts the next line: at width 30 with characters
      // 12 wide, the third makes 36 and two are written.
      if (pos < lineStart + 1) ++pos;  // a line holds at least one character
      lineWidth = WriteLimited(text, rect.x + indent, rect.y + yOffset, rect.width, justification, lineStart,
                               pos - lineStart, oldColor, maxChars);
      if (lineWidth < 0) break;
      if (maxWidth != nullptr) *maxWidth = std::max(*maxWidth, lineWidth);
      if (lastWidth != nullptr) *lastWidth = lineWidth;
    } else {
      // Lines outside the clip rectangle's vertical range are not written, but yOffset still
      // advances, so the returned height does not depend on clipping.
      const int lineY = TruncateToInt(static_cast<float>(rect.y + yOffset) + mTransY);
      if (lineY >= mClipRect.y && lineY < mClipRect.y + mClipRect.height + lineSpacing)
        WriteLimited(text, rect.x + indent, rect.y + yOffset, rect.width, justification, lineStart,
                     breakPos - lineStart, oldColor, maxChars);
      lineWidth = currentWidth + indent;
      pos = breakPos + 1;
      // After a wrap at a space the following spaces are swallowed; after a newline they stay as
      // indentation.
      if (c != L'\n')
        while (pos < size && text[pos] == L' ') ++pos;
    }
    widest = std::max(widest, lineWidth);
    lineStart = pos;
    breakPos = -1;
    currentWidth = 0;
    previous = 0;
    indent = 0;
    yOffset += lineSpacing;
  }

  if (lineStart < size) {
    const int lineWidth = WriteLimited(text, rect.x + indent, rect.y + yOffset, rect.width, justification, lineStart,
                                       size - lineStart, oldColor, maxChars);
    if (lineWidth >= 0) {
      widest = std::max(widest, lineWidth);
      if (lastWidth != nullptr) *lastWidth = lineWidth;
      yOffset += lineSpacing;
    }
  } else if (c == L'\n') {
    // Text ending in a newline counts the empty line after it, and a following call starts at the
    // left edge.
    yOffset += lineSpacing;
    if (lastWidth != nullptr) *lastWidth = 0;
  }

  SetColor(startColor);
  if (maxWidth != nullptr) *maxWidth = widest;
  // yOffset is already one line further on. Three lines with first offset 10, spacing 14 and
  // descent 4 give 4 + 52 - 14 = 42.
  return mFont->GetDescent() + yOffset - lineSpacing;
}

// Runs the wrapping on a temporary Graphics with the same font, so the colour and other state of
// this object stay untouched.
int Graphics::GetWordWrappedHeight(int width, const std::wstring& text, int lineSpacing, int* maxWidth) {
  Graphics measure(nullptr);
  measure.SetFont(mFont);
  return measure.WriteWordWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1, nullptr);
}

}  // namespace Kite

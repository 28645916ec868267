// Long paths in wrapped texts break after their separators.
#include "gui/common/path_breaks.hpp"

#include <gtest/gtest.h>

namespace {

using corva::tidewell::gui::break_long_paths;

// Every character one pixel wide.
int length(const std::wstring& text) { return static_cast<int>(text.size()); }

TEST(PathBreaks, AWordWiderThanTheLineBreaksAfterItsSeparatorsAsLateAsItFits) {
  const struct {
    const wchar_t* text;
    int width;
    const wchar_t* shown;
  } cases[] = {
      // the path's first part stays on the line of the words before it
      {L"kept as /home/marina/profiles.dat.bad.", 10, L"kept as /\nhome/\nmarina/\nprofiles.dat.bad."},
      {L"C:\\games\\coral\\saves", 9, L"C:\\games\\\ncoral\\\nsaves"},
      // the lines of the text stay; only the long word's paragraph changes
      {L"ab\n/cd/ef/gh/ij", 6, L"ab\n/cd/\nef/gh/\nij"},
      // words that fit a line, paths among them, are the spot's to wrap
      {L"a short text in /usr/ here", 10, L"a short text in /usr/ here"},
      // a word without separators has nowhere else to break
      {L"unbreakablewordhere", 5, L"unbreakablewordhere"},
  };
  for (const auto& c : cases) EXPECT_EQ(break_long_paths(c.text, c.width, length), c.shown) << c.width;
}

}  // namespace

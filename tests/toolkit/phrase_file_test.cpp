// The story phrase file beside a comic animation: its name, its layout
// field by field, and the refusal of damaged files.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "corva/io/IStream.hpp"
#include "corva/kite/screens/phrase_file.hpp"

namespace {

using namespace corva::kite;
using Phrase = TextRenderControl::ComicsPhrase;
using Loop = TextRenderControl::ComicsLoop;

// Little-endian values written by hand, as the file stores them.
class Bytes {
 public:
  // The wide parameter takes negative counts as well as the unsigned bits of a float. Only the low
  // 32 bits are written, lowest byte first, so -1 becomes four bytes of 0xFF.
  Bytes& i32(std::int64_t value) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    return *this;
  }
  // The bits of the float are stored unchanged: 0.25 is 0x3E800000, written as 00 00 80 3E.
  Bytes& f32(float value) { return i32(std::bit_cast<std::uint32_t>(value)); }
  // The length goes before the characters and no terminator follows, so "comic" takes 4 + 5 = 9
  // bytes.
  Bytes& text(const std::string& text) {
    i32(static_cast<std::int64_t>(text.size()));
    bytes_ += text;
    return *this;
  }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

// One phrase "story/p1" at (10, 20) of 100 × 40, centred lines, block right
// and bottom, font "comic", colour "255 0 0", 2 characters every 0.25 s,
// shown from 1 to 3; one loop 2..4.
std::string one_phrase_file() {
  // The first three words are the file's version, the phrase count and the phrase's version; the
  // id follows at byte 12. The phrase ends at byte 88 and the loop part takes 16 more, 104 bytes
  // in all. Other tests patch and cut this file at fixed offsets, so a change in the layout has to
  // be carried over to them.
  return Bytes()
      .i32(0)
      .i32(1)
      .i32(0)
      .text("story/p1")
      .i32(10)
      .i32(20)
      .i32(100)
      .i32(40)
      .i32(1)
      .i32(2)
      .i32(2)
      .text("comic")
      .text("255 0 0")
      .i32(2)
      .f32(0.25f)
      .f32(1.0f)
      .f32(3.0f)
      .i32(1)
      .i32(0)
      .f32(2.0f)
      .f32(4.0f)
      .str();
}

bool read(const std::string& bytes, TextRenderControl::Phrases& phrases, TextRenderControl::Loops& loops) {
  // Binary mode, since the bytes are numbers and must not be translated as text.
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  corva::io::IStream in(&buffer);
  return read_phrase_file(in, phrases, loops);
}

TEST(PhraseFile, IsNamedAfterTheAnimationFileName) {
  // Only a dot after the last separator starts an extension, and both kinds of slash separate. The
  // dot in "v1.2" therefore stays, and of "intro.old.a3d" only the last part is dropped.
  const struct {
    const char* animation;
    const char* phrases;
  } cases[] = {
      {"data/story/intro.a3d", "data/story/intro_phrases.bin"},
      {"data/story/intro", "data/story/intro_phrases.bin"},
      {"data/v1.2/intro", "data/v1.2/intro_phrases.bin"},
      {"data\\v1.2\\intro.a3d", "data\\v1.2\\intro_phrases.bin"},
      {"intro.old.a3d", "intro.old_phrases.bin"},
  };
  for (const auto& c : cases) EXPECT_EQ(phrase_file_path(c.animation), c.phrases) << c.animation;
}

TEST(PhraseFile, ReadsEveryFieldInItsPlace) {
  TextRenderControl::Phrases phrases;
  TextRenderControl::Loops loops;
  ASSERT_TRUE(read(one_phrase_file(), phrases, loops));
  // The sizes are asserted before the first element is used, which would not exist in an empty
  // list.
  ASSERT_EQ(phrases.size(), 1u);
  const Phrase& p = *phrases[0];
  EXPECT_EQ(p.id, "story/p1");
  EXPECT_EQ(p.position, (corva::math::Point2<int>{10, 20}));
  EXPECT_EQ(p.dimensions, (corva::math::Dimensions2<int>{100, 40}));
  EXPECT_EQ(p.align, 1);
  EXPECT_EQ(p.rect_alignment_hor, 2);
  EXPECT_EQ(p.rect_alignment_ver, 2);
  EXPECT_EQ(p.font, "comic");
  EXPECT_EQ(p.colour, "255 0 0");
  EXPECT_EQ(p.chars_per_step, 2);
  // The times in this file are exact in binary, so plain equality is enough.
  EXPECT_EQ(p.step_time, 0.25f);
  EXPECT_EQ(p.start, 1.0f);
  EXPECT_EQ(p.end, 3.0f);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0]->start, 2.0f);
  EXPECT_EQ(loops[0]->end, 4.0f);
  // Written back, it is the same file.
  EXPECT_EQ(phrase_file_bytes(phrases, loops), one_phrase_file());
}

TEST(PhraseFile, VersionWordsAreIgnoredWhenRead) {
  std::string bytes = one_phrase_file();
  // The low byte of the first word.
  bytes[0] = 7;  // file
  // Byte 8 comes after the file's version word and the phrase count, four bytes each.
  bytes[8] = 3;  // phrase
  TextRenderControl::Phrases phrases;
  TextRenderControl::Loops loops;
  EXPECT_TRUE(read(bytes, phrases, loops));
}

TEST(PhraseFile, ADamagedFileIsRefusedAndChangesNothing) {
  const std::string whole = one_phrase_file();
  struct Case {
    std::string what;
    std::string bytes;
  };
  // The counts and lengths are negative or far larger than the bytes behind them could fill. The
  // negative string length is joined to the rest of the good file from byte 24, just past the id
  // (three words, then 4 + 8 bytes), so that the length is the only damage.
  std::vector<Case> cases = {
      {"negative phrase count", Bytes().i32(0).i32(-1).i32(0).str()},
      {"huge phrase count", Bytes().i32(0).i32(0x7FFFFFFF).i32(0).str()},
      {"negative loop count", Bytes().i32(0).i32(0).i32(-2).str()},
      {"huge loop count", Bytes().i32(0).i32(0).i32(0x10000000).str()},
      {"negative string length", Bytes().i32(0).i32(1).i32(0).i32(-1).str() + whole.substr(24)},
      {"string longer than the file", Bytes().i32(0).i32(1).i32(0).i32(0x7FFFFFF0).str() + "story/p1"},
  };
  // Cut short anywhere.
  for (std::size_t length = 0; length < whole.size(); ++length)
    cases.push_back({"cut to " + std::to_string(length) + " bytes", whole.substr(0, length)});
  for (const Case& c : cases) {
    // The lists start with content of their own, so a reader that clears or fills them before it
    // has checked the whole file is caught.
    TextRenderControl::Phrases phrases{std::make_shared<Phrase>()};
    TextRenderControl::Loops loops{std::make_shared<Loop>(), std::make_shared<Loop>()};
    const auto kept_phrase = phrases[0];
    EXPECT_FALSE(read(c.bytes, phrases, loops)) << c.what;
    EXPECT_EQ(phrases.size(), 1u) << c.what;
    // Comparing the pointer shows that the old phrase itself was kept, not replaced by another
    // one.
    EXPECT_EQ(phrases[0], kept_phrase) << c.what;
    EXPECT_EQ(loops.size(), 2u) << c.what;
  }
}

}  // namespace

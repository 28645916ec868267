// Frame tables of image animations: computed from cel grids, and read from
// and written to "_anim.dat" files, damaged ones rejected.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/gui/AnimationRegularData.hpp"
#include "engine/MemoryImage.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::kite::AnimationFrame;
using corva::kite::AnimationOptimizedData;
using corva::kite::AnimationRegularData;
using Point = corva::math::Point2<int>;
using Rect = corva::math::Rectangle2<int>;

// Gathers the rectangles in index order so that a whole table can be compared with a literal list.
// The loop stops at frames_count() because frame() also answers beyond the count, with an all-zero
// frame.
std::vector<Rect> rectangles(const corva::kite::AnimationData& data) {
  std::vector<Rect> result;
  for (std::size_t i = 0; i < data.frames_count(); ++i) result.push_back(data.frame(i).rectangle);
  return result;
}

// Four bytes, lowest first, built by hand so the expected files do not depend on the byte order of
// the machine. The cast to unsigned keeps the shifts well defined for negatives: -2 becomes
// 0xFFFFFFFE and is written as FE FF FF FF.
std::string int32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF), static_cast<char>((bits >> 16) & 0xFF),
          static_cast<char>(bits >> 24)};
}

// One frame as stored: a zero byte, four edges and the offset, 1 + 6 * 4 = 25 bytes. The file puts
// the rectangle before the offset, while add_frame() takes the offset first.
std::string frame_record(const Rect& r, const Point& offset) {
  return std::string(1, '\0') + int32(r.left) + int32(r.top) + int32(r.right) + int32(r.bottom) + int32(offset.x) +
         int32(offset.y);
}

TEST(AnimationRegularData, FramesRunDownEachColumnFirst) {
  struct Case {
    Point total, grid, frame_size;
    std::vector<Rect> frames;
  };
  // In the third case 205 / 2 gives 102, so the second frame ends at 204 and the last pixel column
  // belongs to no frame. The fourth has zero columns, which must yield a zero frame size and not a
  // division by zero.
  const Case cases[] = {
      {{300, 100}, {3, 1}, {100, 100}, {{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}}},
      {{200, 200}, {2, 2}, {100, 100}, {{0, 0, 100, 100}, {0, 100, 100, 200}, {100, 0, 200, 100}, {100, 100, 200, 200}}},
      {{205, 103}, {2, 1}, {102, 103}, {{0, 0, 102, 103}, {102, 0, 204, 103}}},  // the remainder is unused
      {{100, 100}, {0, 1}, {0, 0}, {}},                                          // no grid, no frames
  };
  for (const Case& c : cases) {
    const AnimationRegularData data(c.total, c.grid);
    EXPECT_EQ(data.frame_size(), c.frame_size) << c.total.x << "x" << c.total.y;
    EXPECT_EQ(rectangles(data), c.frames) << c.total.x << "x" << c.total.y;
  }

  // This constructor takes the grid from the image: 90 / 3 columns by 40 / 2 rows gives 30 x 20.
  // With two rows to a column, frame 3 is column 3 / 2 = 1, row 3 % 2 = 1. Six cels make index 6
  // the first one past the end.
  Kite::MemoryImage image;
  image.Create(90, 40);
  image.mNumCols = 3;
  image.mNumRows = 2;
  const AnimationRegularData of_image(image);
  EXPECT_EQ(of_image.frame_size(), Point(30, 20));
  EXPECT_EQ(of_image.frame(3).rectangle, Rect(30, 20, 60, 40)) << "column 1, row 1";
  EXPECT_EQ(of_image.frame(6).rectangle, Rect()) << "beyond the count: all zero";
  EXPECT_EQ(of_image.frame(6).offset, Point());
}

class AnimationFileTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file, so a table has to be loaded before the next one is
  // written.
  std::string write(const std::string& bytes) const {
    test_support::write_file(folder.file("flag_anim.dat"), bytes);
    return folder.file("flag_anim.dat");
  }

  test_support::TempFolder folder;
};

TEST_F(AnimationFileTest, TablesRoundTripThroughTheFile) {
  AnimationOptimizedData written;
  written.add_frame({{3, 4}, {0, 0, 10, 12}});
  written.add_frame({{-1, 0}, {10, 0, 18, 9}});
  written.set_frame_size(16, 16);
  const std::string path = folder.file("flag_anim.dat");
  ASSERT_TRUE(written.save(path));
  // 13 bytes surround the frames: the leading byte, the count (4) and the frame size (8). Two
  // frames of 25 bytes bring the file to 63.
  EXPECT_EQ(test_support::read_file(path).size(), 13u + 25u * 2u);
  EXPECT_EQ(test_support::read_file(path),
            std::string(1, '\0') + int32(2) + frame_record({0, 0, 10, 12}, {3, 4}) +
                frame_record({10, 0, 18, 9}, {-1, 0}) + int32(16) + int32(16));

  AnimationOptimizedData read;
  ASSERT_TRUE(read.load(path));
  EXPECT_EQ(read.frames_count(), 2u);
  EXPECT_EQ(read.frame(1).rectangle, Rect(10, 0, 18, 9));
  EXPECT_EQ(read.frame(1).offset, Point(-1, 0));
  EXPECT_EQ(read.frame_size(), Point(16, 16));

  // save() does not create the missing folder; it reports the failure through its result.
  EXPECT_FALSE(written.save(folder.file("no-such-folder/flag_anim.dat")));
}

TEST_F(AnimationFileTest, CountsThatFollowAndEmptyTables) {
  AnimationOptimizedData data;
  // A count of -2 says that the real count follows in the next four bytes, here 1. The leading
  // byte is 5 instead of 0 and the file still loads, so its value must not be checked.
  ASSERT_TRUE(data.load(write(std::string(1, '\x05') + int32(-2) + int32(1) + frame_record({1, 2, 3, 4}, {5, 6}) +
                              int32(7) + int32(8))));
  EXPECT_EQ(data.frames_count(), 1u);
  EXPECT_EQ(data.frame(0).rectangle, Rect(1, 2, 3, 4));
  EXPECT_EQ(data.frame_size(), Point(7, 8));

  // A count of zero is a valid table, and the frame size after it is still read.
  ASSERT_TRUE(data.load(write(std::string(1, '\0') + int32(0) + int32(9) + int32(9))));
  EXPECT_EQ(data.frames_count(), 0u);
  EXPECT_EQ(data.frame_size(), Point(9, 9));
}

TEST_F(AnimationFileTest, DamagedFilesAreRejected) {
  const std::string one_frame = frame_record({0, 0, 1, 1}, {0, 0});
  const std::string size = int32(1) + int32(1);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each entry breaks one step of reading. "No count" has two of the four count bytes; after a -2
  // the second count may not be negative again; "huge count" would need 25 * 0x7FFFFFFF bytes,
  // more than 32 bits can hold; the last has a width but no height.
  const Case cases[] = {
      {"empty", ""},
      {"no count", std::string(1, '\0') + "\x01\x02"},
      {"negative count", std::string(1, '\0') + int32(-3) + size},
      {"negative count after -2", std::string(1, '\0') + int32(-2) + int32(-2) + size},
      {"count beyond the file", std::string(1, '\0') + int32(2) + one_frame + size},
      {"huge count", std::string(1, '\0') + int32(0x7FFFFFFF) + one_frame + size},
      {"no frame size", std::string(1, '\0') + int32(1) + one_frame + int32(1)},
  };
  for (const Case& c : cases) {
    AnimationOptimizedData data;
    // The table starts with a frame, so the checks below prove that a failed load empties it and
    // does not just leave it untouched.
    data.add_frame({{1, 1}, {1, 1, 2, 2}});
    EXPECT_FALSE(data.load(write(c.bytes))) << c.what;
    EXPECT_EQ(data.frames_count(), 0u) << c.what;
    EXPECT_EQ(data.frame_size(), Point()) << c.what;
  }
  AnimationOptimizedData data;
  EXPECT_FALSE(data.load(folder.file("missing_anim.dat")));
}

TEST_F(AnimationFileTest, TheFileOfAnImageLiesBesideIt) {
  // The extension gives way to "_anim.dat". A dot in a folder name does not count as one:
  // "data.d\flag" has no extension, so the suffix is appended.
  EXPECT_EQ(corva::kite::animation_data_file("data/gui/flag.png"), "data/gui/flag_anim.dat");
  EXPECT_EQ(corva::kite::animation_data_file("data.d\\flag"), "data.d\\flag_anim.dat");

  // Has to run before write() creates flag_anim.dat. The image itself is never made, so the lookup
  // depends on the table file alone, and a table without frames still counts as found.
  EXPECT_EQ(corva::kite::load_optimized_animation_data(folder.file("flag.png")), nullptr);
  write(std::string(1, '\0') + int32(0) + int32(4) + int32(4));
  const auto loaded = corva::kite::load_optimized_animation_data(folder.file("flag.png"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->frame_size(), Point(4, 4));
}

}  // namespace

// The outlines of a picture's opaque blobs: pixels, squares, holes, blobs
// touching at corners, pictures cut into cells, and distances along them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "engine/MemoryImage.hpp"
#include "gui/renderers/ImageContours.hpp"

namespace corva::tidewell::gui {
namespace {

using Points = ImageContours::Points;

// Rows of text: '#' opaque (alpha 255), '.' transparent, digits alpha = digit * 25.
Kite::MemoryImage picture(const std::vector<std::string>& rows, int columns = 1) {
  Kite::MemoryImage image(nullptr);
  const int width = static_cast<int>(rows.front().size()), height = static_cast<int>(rows.size());
  image.Create(width, height);
  std::uint32_t* pixels = image.GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const std::uint32_t alpha = c == '#' ? 255u : c == '.' ? 0u : static_cast<std::uint32_t>(c - '0') * 25u;
      pixels[y * width + x] = (alpha << 24) | 0x336699u;
    }
  image.mNumCols = columns;
  image.NoteBitsChanged();
  return image;
}

std::vector<Points> contours_of(const std::vector<std::string>& rows, float level = 0, int columns = 1) {
  Kite::MemoryImage image = picture(rows, columns);
  const ImageContours contours(image, level);
  std::vector<Points> all;
  for (int i = 0; i < contours.count(); ++i) all.push_back(contours.points(i));
  return all;
}

struct Case {
  const char* name;
  std::vector<std::string> rows;
  std::vector<Points> contours;
};

class ContourShapes : public ::testing::TestWithParam<Case> {};

TEST_P(ContourShapes, TraceTheOuterOutlineOfEachBlob) {
  EXPECT_EQ(contours_of(GetParam().rows), GetParam().contours);
}

INSTANTIATE_TEST_SUITE_P(
    ContourTest, ContourShapes,
    ::testing::Values(
        Case{"Transparent", {"...", "..."}, {}},
        Case{"SinglePixel", {"...", ".#.", "..."}, {{{1, 1}}}},
        Case{"Square", {"###", "###", "###"}, {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}}},
        // The inner edge of a ring is not traced.
        Case{"Ring",
             {"####", "#..#", "#..#", "####"},
             {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}}}},
        Case{"CornerTouchingBlobsAreOne", {"#..", ".#.", "..."}, {{{0, 0}, {1, 1}}}},
        Case{"ApartBlobsEachHaveOne", {"#.#", "...", "..."}, {{{0, 0}}, {{2, 0}}}},
        // The first pixel alone links a part down-left and one down-right:
        // the outline closes at its first return, round the right-hand part;
        // the left-hand part is filled, so it gives no outline of its own.
        Case{"FirstPixelLinkingTwoParts", {".#.", "#.#", "#.#"}, {{{1, 0}, {2, 1}, {2, 2}, {2, 1}}}},
        // Alpha 100 passes level 0, 75 does not.
        Case{"AlphaThreshold", {"4#", "3."}, {{{0, 0}, {1, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourTest, HigherLevelsNeedMoreAlpha) {
  const std::vector<std::string> rows = {"4#8", "..."};  // alpha 100, 255, 200
  EXPECT_EQ(contours_of(rows, 0), (std::vector<Points>{{{0, 0}, {1, 0}, {2, 0}, {1, 0}}}));
  EXPECT_EQ(contours_of(rows, 1), (std::vector<Points>{{{1, 0}, {2, 0}}}));
  EXPECT_EQ(contours_of(rows, 1.55f), (std::vector<Points>{{{1, 0}}}));
}

TEST(ContourTest, LengthsAndPointsAlongTheOutline) {
  Kite::MemoryImage square = picture({"###", "###", "###"});
  const ImageContours contours(square, 0);
  EXPECT_FLOAT_EQ(contours.length(0), 7.0f) << "the closing step is not counted";
  const auto at = [&](float distance) {
    const math::Vector2<float> p = contours.point_at(0, distance);
    return std::vector<float>{p.x, p.y};
  };
  EXPECT_EQ(at(0), (std::vector<float>{0, 0}));
  EXPECT_EQ(at(2.5f), (std::vector<float>{2, 0.5f}));
  EXPECT_EQ(at(-1), (std::vector<float>{-1, 0})) << "before the first point";
  EXPECT_EQ(at(100), (std::vector<float>{0, 1})) << "past the end: the last point";

  Kite::MemoryImage diagonal = picture({"#..", ".#.", "..#"});
  const ImageContours stairs(diagonal, 0);
  EXPECT_FLOAT_EQ(stairs.length(0), 3 * std::sqrt(2.0f)) << "down and one step back";
  EXPECT_FLOAT_EQ(stairs.point_at(0, std::sqrt(2.0f) / 2).x, 0.5f);

  Kite::MemoryImage dot = picture({".#"});
  const ImageContours single(dot, 0);
  EXPECT_EQ(single.length(0), 0.0f);
  EXPECT_EQ(single.point_at(0, 3).x, 1.0f);
}

// A picture cut into cells is traced over its first cell only; reading and
// marking stay inside it, so a picture wider than its cell cannot write past
// the marks (run under the address sanitizer, this overran the heap).
TEST(ContourTest, PicturesCutIntoCellsAreTracedOverTheirFirstCell) {
  const std::vector<std::string> rows = {"..##.###", "..##.###", "....####", "########"};
  EXPECT_EQ(contours_of(rows, 0, 2),
            (std::vector<Points>{{{2, 0}, {3, 0}, {3, 1}, {2, 1}}, {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {2, 3}, {1, 3}}}));
  EXPECT_EQ(contours_of({"....##", "....##"}, 0, 3), std::vector<Points>{}) << "the blob lies in a later cell";
  Kite::MemoryImage tall = picture({"#.", "#.", "##", ".#"});
  tall.mNumRows = 2;
  const ImageContours top(tall, 0);
  ASSERT_EQ(top.count(), 1);
  EXPECT_EQ(top.points(0), (Points{{0, 0}, {0, 1}}));
}

TEST(ContourTest, EmptyPicturesAndGridsWithoutCellsHaveNoOutline) {
  Kite::MemoryImage empty(nullptr);
  EXPECT_EQ(ImageContours(empty, 0).count(), 0);
  Kite::MemoryImage no_cells = picture({"##"});
  no_cells.mNumCols = 0;
  EXPECT_EQ(ImageContours(no_cells, 0).count(), 1) << "no cells counts as one";
}

// The 8-connected blobs by a plain breadth-first labelling.
int blob_count(const std::vector<std::string>& rows) {
  const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
  std::vector<bool> seen(static_cast<std::size_t>(width * height));
  int blobs = 0;
  for (int start = 0; start < width * height; ++start) {
    if (seen[static_cast<std::size_t>(start)] || rows[start / width][start % width] != '#') continue;
    ++blobs;
    std::deque<int> queue{start};
    seen[static_cast<std::size_t>(start)] = true;
    while (!queue.empty()) {
      const int p = queue.front();
      queue.pop_front();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % width + dx, y = p / width + dy;
          if (x < 0 || y < 0 || x >= width || y >= height || rows[y][x] != '#') continue;
          if (!seen[static_cast<std::size_t>(y * width + x)]) {
            seen[static_cast<std::size_t>(y * width + x)] = true;
            queue.push_back(y * width + x);
          }
        }
    }
  }
  return blobs;
}

// Every 4 by 4 picture: one outline per blob, each a chain of unit steps
// through opaque pixels, well inside the walk's step cap.
TEST(ContourTest, EveryFourByFourPictureGivesOneBoundedOutlinePerBlob) {
  for (unsigned bits = 0; bits < (1u << 16); ++bits) {
    std::vector<std::string> rows(4, std::string(4, '.'));
    for (int i = 0; i < 16; ++i)
      if (bits & (1u << i)) rows[static_cast<std::size_t>(i / 4)][static_cast<std::size_t>(i % 4)] = '#';
    const std::vector<Points> contours = contours_of(rows);
    ASSERT_EQ(static_cast<int>(contours.size()), blob_count(rows)) << bits;
    for (const Points& contour : contours) {
      ASSERT_LE(contour.size(), 4u * 16u) << bits;
      for (std::size_t k = 1; k < contour.size(); ++k) {
        ASSERT_LE(std::abs(contour[k].x - contour[k - 1].x), 1) << bits;
        ASSERT_LE(std::abs(contour[k].y - contour[k - 1].y), 1) << bits;
        ASSERT_EQ(rows[static_cast<std::size_t>(contour[k].y)][static_cast<std::size_t>(contour[k].x)], '#');
      }
    }
  }
}

}  // namespace
}  // namespace corva::tidewell::gui

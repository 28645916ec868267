// Positions paths from images, their transformations and stream form, and the
// path mover's walk along them.
#include "corva/kite/PositionsPath.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/kite/PathMover.hpp"
#include "layer_pictures.hpp"

namespace {

using corva::kite::PathMover;
using corva::kite::PositionsPath;
using Point = PositionsPath::Point;
using Points = std::vector<Point>;

// Reads through position(), so a test comparing the result also checks size() and the order of the
// points.
Points points_of(const PositionsPath& path) {
  Points points;
  for (std::int32_t i = 0; i < path.size(); ++i) points.push_back(path.position(i));
  return points;
}

PositionsPath path_of(const Points& points) {
  PositionsPath path;
  path.append(points.data(), points.size());
  return path;
}

// A 4 × 3 image with the given pixels set, all others zero.
std::unique_ptr<Kite::MemoryImage> image_with(const std::vector<std::pair<Point, std::uint32_t>>& pixels) {
  return layer_media_test::make_image(4, 3, [&](int x, int y) {
    // The first entry for a pixel wins. A pixel left at zero is not part of a path, so only the
    // listed ones become points.
    for (const auto& [at, colour] : pixels)
      if (at.x == x && at.y == y) return colour;
    // Unsigned like the colour above, because both returns of the lambda must have the same type.
    return 0u;
  });
}

TEST(PositionsPath, ReadsPixelsInScanOrderOrByColour) {
  struct Case {
    const char* what;
    std::vector<std::pair<Point, std::uint32_t>> pixels;
    Points expected;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"one colour, scan order",
       {{Point(3, 0), 0xFF0000FF}, {Point(0, 1), 0xFF0000FF}, {Point(2, 2), 0xFF0000FF}},
       {Point(3, 0), Point(0, 1), Point(2, 2)}},
      {"the smaller colour first",
       {{Point(0, 0), 0xFF000009}, {Point(3, 2), 0xFF000001}},
       {Point(3, 2), Point(0, 0)}},
      {"one colour keeps scan order among others",
       {{Point(1, 0), 0xFF000005}, {Point(2, 0), 0xFF000002}, {Point(0, 1), 0xFF000005}},
       {Point(2, 0), Point(1, 0), Point(0, 1)}},
  };
  // Colours ascend, and equal colours keep their scan order, row by row. In the last case colour 2
  // at (2, 0) goes first, then the two pixels of colour 5 in the order they were scanned. The path
  // takes its size from the image even when it holds no points.
  for (const Case& c : cases) {
    auto image = image_with(c.pixels);
    const PositionsPath path(image.get());
    EXPECT_EQ(points_of(path), c.expected) << c.what;
    EXPECT_EQ(path.width(), 4);
    EXPECT_EQ(path.height(), 3);
  }
  const PositionsPath none(nullptr);
  EXPECT_TRUE(none.empty());

  // A rule of the caller's own, here the larger colour first.
  auto image = image_with({{Point(0, 0), 0xFF000001}, {Point(1, 0), 0xFF000009}});
  // The rule receives two pixels and tells whether the first goes before the second.
  const PositionsPath reversed(image.get(), [](const auto& a, const auto& b) { return a.colour > b.colour; });
  EXPECT_EQ(points_of(reversed), (Points{Point(1, 0), Point(0, 0)}));
}

TEST(PositionsPath, APositionBeyondTheEndIsAnError) {
  const PositionsPath path = path_of({Point(1, 2)});
  EXPECT_EQ(path.position(0), Point(1, 2));
  // One past the last point and one before the first: both ends of the range are checked.
  for (std::int32_t index : {1, -1}) {
    try {
      path.position(index);
      ADD_FAILURE() << "no error for " << index;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Attempt to take non-existent positions-path's position");
    }
  }
}

TEST(PositionsPath, TransformsEveryPoint) {
  PositionsPath path = path_of({Point(2, 1), Point(4, 1)});
  path.push_front(Point(0, 0));
  path.push_back(Point(5, 5));
  EXPECT_EQ(points_of(path), (Points{Point(0, 0), Point(2, 1), Point(4, 1), Point(5, 5)}));
  // The corners count as inside: (5, 5) lies on the edge of the first box and just outside the
  // second, which ends at y = 4.
  EXPECT_TRUE(path.is_inside(Point(0, 0), Point(5, 5)));
  EXPECT_FALSE(path.is_inside(Point(0, 0), Point(5, 4)));

  path.translate(Point(1, -1));
  EXPECT_EQ(points_of(path), (Points{Point(1, -1), Point(3, 0), Point(5, 0), Point(6, 4)}));

  PositionsPath turned = path_of({Point(12, 10), Point(10, 13)});
  turned.rotate(1.5707964f, Point(10, 10));  // a quarter turn, x towards y
  // Offsets from the centre turn from (2, 0) to (0, 2) and from (0, 3) to (-3, 0), giving (10, 12)
  // and (7, 10).
  EXPECT_EQ(points_of(turned), (Points{Point(10, 12), Point(7, 10)}));
  turned.scale(2.0f, 0.5f, Point(10, 10));
  // Only the distance from the centre is scaled: x goes from 7 to 10 - 3 * 2 = 4, y from 12 to 10
  // + 2 * 0.5 = 11.
  EXPECT_EQ(points_of(turned), (Points{Point(10, 11), Point(4, 10)}));
  turned.translate(Point(-11, 0));
  turned.scale(1.5f, 1.0f, Point(0, 0));  // x + 0.5 truncated toward zero: -1.5 gives -1
  // The second point is at x = -7 after the move: -10.5 + 0.5 gives -10.
  EXPECT_EQ(points_of(turned), (Points{Point(-1, 11), Point(-10, 10)}));

  auto image = image_with({{Point(0, 0), 0xFF000001}, {Point(3, 1), 0xFF000002}});
  PositionsPath mirrored(image.get());
  // Mirroring uses the image's size, so this path comes from an image. In 4 by 3 pixels x becomes
  // 3 - x and y becomes 2 - y: (0, 0) goes to (3, 2).
  mirrored.mirror_horizontally();
  mirrored.mirror_vertically();
  EXPECT_EQ(points_of(mirrored), (Points{Point(3, 2), Point(0, 1)}));
  mirrored.clear();
  EXPECT_TRUE(mirrored.empty());
  // Clearing removes the points but keeps the size. An empty path lies inside any box, as it has
  // no point outside.
  EXPECT_EQ(mirrored.width(), 4);
  EXPECT_TRUE(mirrored.is_inside(Point(0, 0), Point(0, 0)));
}

// Lays out each value low byte first. The cast to unsigned before the shift makes negative values
// come out in two's complement: -2 becomes FE FF FF FF.
std::string int32s(const std::vector<std::int32_t>& values) {
  std::string bytes;
  for (std::int32_t v : values)
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(static_cast<std::uint32_t>(v) >> shift);
  return bytes;
}

PositionsPath read_path(const std::string& bytes) {
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  corva::io::IStream stream(&buffer);
  // The path already holds a point, so the tests also show that reading replaces old contents,
  // even when the data is bad.
  PositionsPath path = path_of({Point(9, 9)});
  corva::kite::read_positions_path(stream, path);
  return path;
}

TEST(PositionsPath, StreamsRoundTripAndBadCountsGiveEmptyPaths) {
  auto image = image_with({{Point(1, 0), 0xFF000001}, {Point(3, 2), 0xFF000002}});
  const PositionsPath original(image.get());
  std::stringbuf written(std::ios_base::out | std::ios_base::binary);
  corva::io::OStream out(&written);
  corva::kite::write_positions_path(out, original);
  // A leading zero, the width, the height, the number of points, then x and y of each.
  EXPECT_EQ(written.str(), int32s({0, 4, 3, 2, 1, 0, 3, 2}));
  const PositionsPath copy = read_path(written.str());
  EXPECT_EQ(points_of(copy), points_of(original));
  EXPECT_EQ(copy.width(), 4);
  EXPECT_EQ(copy.height(), 3);

  // This record has -2 where the one above has its count; the real count of 3 follows it.
  EXPECT_EQ(points_of(read_path(int32s({7, 1, 1, -2, 3, 1, 1, 2, 2, 3, 3}))),
            (Points{Point(1, 1), Point(2, 2), Point(3, 3)}));
  struct Bad {
    const char* what;
    std::string bytes;
  };
  // The count is never trusted alone: the largest int with one point behind it must not be taken
  // at its word. When the data ends inside the second point, the complete first one is discarded
  // too.
  for (const Bad& bad : {Bad{"count 0", int32s({0, 1, 1, 0})}, Bad{"cut before the count", int32s({0, 1, 1})},
                         Bad{"negative count", int32s({0, 1, 1, -5, 1, 1})},
                         Bad{"more points than data", int32s({0, 1, 1, 0x7FFFFFFF, 1, 1})},
                         Bad{"cut inside the points", int32s({0, 1, 1, 2, 1, 1, 2})}})
    EXPECT_TRUE(read_path(bad.bytes).empty()) << bad.what;
}

// A file's coordinates and sizes are any int: moving, turning, scaling and
// flipping them once overflowed; what falls beyond the int range is held at
// its ends.
TEST(PositionsPath, MovesOfExtremeCoordinatesHoldAtTheIntRange) {
  constexpr std::int32_t most = INT32_MAX, least = INT32_MIN;
  // The width is the smallest int and the height the largest, followed by two points.
  PositionsPath path = read_path(int32s({0, least, most, 2, most, least, -5, 17}));
  path.translate(Point(10, -10));
  EXPECT_EQ(points_of(path), (Points{Point(most, least), Point(5, 7)}));
  path.mirror_horizontally();
  path.mirror_vertically();
  // Mirroring computes width - 1 - x, far below the range for both points, so x is held at the
  // smallest int. For y, most - 1 - 7 fits and gives most - 8, while the first point is held at
  // the largest.
  EXPECT_EQ(points_of(path), (Points{Point(least, most), Point(least, most - 8)}));
  EXPECT_FALSE(path.is_inside(Point(most, most), Point(most, most)));
  EXPECT_TRUE(path.is_inside(Point(least, 0), Point(most, most)));
  path.scale(4.0f, -4.0f, Point(0, 0));
  EXPECT_EQ(points_of(path), (Points{Point(least, least), Point(least, least)}));
  // Half a turn about the far corner throws both points to its other side, beyond the range, so
  // they end on the corner itself.
  path.rotate(3.14159265f, Point(most, most));
  EXPECT_EQ(points_of(path), (Points{Point(most, most), Point(most, most)}));
}

TEST(PathMover, WalksAtConstantSpeedAndFinishesAtTheEnd) {
  // The repeated point makes a segment of zero length. The whole path is 20 long, two seconds at
  // speed 10.
  const PositionsPath path = path_of({Point(0, 0), Point(10, 0), Point(10, 0), Point(10, 10)});
  PathMover mover(path);
  EXPECT_TRUE(mover.is_finished());
  mover.set_speed(10);
  mover.start(false);
  mover.update(1.5f);  // the segment of no length costs no time
  // 1.5 s cover 15 units: 10 along the first side and 5 up the last, which is 15 / 20 = 0.75 of
  // the way.
  EXPECT_FLOAT_EQ(mover.position().x, 10);
  EXPECT_FLOAT_EQ(mover.position().y, 5);
  EXPECT_FLOAT_EQ(mover.progress(), 0.75f);
  EXPECT_FALSE(mover.is_finished());
  // Ten more units would overshoot the end by 5; the mover stops exactly on the last point.
  mover.update(1.0f);
  EXPECT_TRUE(mover.is_finished());
  EXPECT_FLOAT_EQ(mover.position().y, 10);
  EXPECT_FLOAT_EQ(mover.progress(), 1.0f);

  mover.start(true);
  EXPECT_TRUE(mover.is_backwards());
  // Backwards it starts from (10, 10), so 5 units lead to y = 5.
  mover.update(0.5f);
  EXPECT_FLOAT_EQ(mover.position().y, 5);
  // Without speed, time passes but the mover neither moves nor finishes.
  mover.set_speed(0);
  mover.update(10);
  EXPECT_FLOAT_EQ(mover.position().y, 5);
  EXPECT_FALSE(mover.is_finished());
  mover.finish();
  EXPECT_FLOAT_EQ(mover.progress(), 1.0f);
}

TEST(PathMover, ALoopedMoverGoesRoundAndNeverFinishes) {
  const PositionsPath square = path_of({Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10)});
  PathMover mover(square);
  mover.set_looped(true);
  mover.set_speed(10);
  mover.start(false);
  // Looping adds the side from the last point back to the first, making 40 units. 35 of them end
  // halfway along it; the next 10 reach 45, which wraps to 5 on the first side.
  mover.update(3.5f);
  EXPECT_FLOAT_EQ(mover.position().x, 0);
  EXPECT_FLOAT_EQ(mover.position().y, 5);  // on the closing side
  mover.update(1.0f);
  EXPECT_FLOAT_EQ(mover.position().x, 5);
  EXPECT_FLOAT_EQ(mover.position().y, 0);
  EXPECT_FALSE(mover.is_finished());
}

TEST(PathMover, PathsWithoutLengthEndOrStay) {
  const PositionsPath one = path_of({Point(3, 4)});
  PathMover single(one);
  // Starting already places the mover on the only point; the first update then finds no way left
  // and finishes.
  single.start(false);
  EXPECT_FLOAT_EQ(single.position().x, 3);
  single.update(0.1f);
  EXPECT_TRUE(single.is_finished());

  // Closed paths of no length have nowhere to go round: the mover stays.
  const PositionsPath same = path_of({Point(2, 2), Point(2, 2), Point(2, 2)});
  for (const PositionsPath* path : {&one, &same}) {
    PathMover looped(*path);
    looped.set_looped(true);
    looped.start(false);
    looped.update(1.0f);
    EXPECT_FALSE(looped.is_finished());
    EXPECT_EQ(looped.position().x, static_cast<float>(path->position(0).x));
  }

  const PositionsPath empty;
  PathMover nowhere(empty);
  // Constructing a mover on an empty path is allowed; only starting it throws, as there is no
  // first point to stand on.
  EXPECT_THROW(nowhere.start(false), std::runtime_error);
}

}  // namespace

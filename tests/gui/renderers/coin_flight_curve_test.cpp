// The cubic key curves under the coin flights: values at and between keys,
// the tangents of the Kochanek-Bartels form, the binary form and damaged
// files, and the manager that drives a path by a common clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "gui/renderers/CubicInterpolator.hpp"
#include "gui/renderers/InterpolatorsManager.hpp"

namespace corva::tidewell::gui {
namespace {

using Vector = math::Vector2<float>;
using FloatCurve = g::CubicInterpolator<float>;
using PathCurve = g::CubicInterpolator<Vector>;

FloatCurve three_keys() {
  FloatCurve curve;
  curve.add_key(0, 0);
  curve.add_key(10, 1);
  curve.add_key(4, 3);
  return curve;
}

// The cubic Hermite form, written out for one segment.
float hermite(float p0, float p1, float m0, float m1, float s) {
  return (2 * s * s * s - 3 * s * s + 1) * p0 + (3 * s * s - 2 * s * s * s) * p1 + (s * s * s - 2 * s * s + s) * m0 +
         (s * s * s - s * s) * m1;
}

TEST(CoinFlightCurveTest, KeysAreMetExactlyAndTheEndsHold) {
  FloatCurve curve = three_keys();
  const struct {
    float time;
    float value;
  } cases[] = {{-5, 0}, {0, 0}, {1, 10}, {3, 4}, {3.5f, 4}, {100, 4}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.value(c.time), c.value) << "at " << c.time;
}

// With bias, tension and continuity 0 a middle key's tangents are both half
// the difference of its neighbours (Catmull-Rom); the ends take the
// difference to their neighbour.
TEST(CoinFlightCurveTest, BetweenKeysTheCurveIsHermiteWithCatmullRomTangents) {
  FloatCurve curve = three_keys();
  curve.prepare();
  const std::vector<FloatCurve::Key>& keys = curve.keys();
  EXPECT_FLOAT_EQ(keys[0].out_tangent, 10);
  EXPECT_FLOAT_EQ(keys[1].in_tangent, 2);
  EXPECT_FLOAT_EQ(keys[1].out_tangent, 2);
  EXPECT_FLOAT_EQ(keys[2].in_tangent, -6);
  EXPECT_FLOAT_EQ(curve.value(0.25f), hermite(0, 10, 10, 2, 0.25f));
  EXPECT_FLOAT_EQ(curve.value(2.0f), hermite(10, 4, 2, -6, 0.5f));
}

TEST(CoinFlightCurveTest, TensionBiasAndContinuityShapeTheMiddleTangents) {
  FloatCurve curve = three_keys();
  curve.set_tension(0.5f);
  curve.set_bias(0.5f);
  curve.set_continuity(-0.5f);
  curve.prepare();
  // A = 1.5 × 10 = 15; B = (0.5 × −6 − 15) / 2 = −9.
  EXPECT_FLOAT_EQ(curve.keys()[1].out_tangent, (15 - 9 * 0.5f) * 0.5f);
  EXPECT_FLOAT_EQ(curve.keys()[1].in_tangent, (15 - 9 * 1.5f) * 0.5f);
}

TEST(CoinFlightCurveTest, KeysGivenOutOfOrderAreSortedByTime) {
  FloatCurve curve;
  curve.add_key(4, 3);
  curve.add_key(0, 0);
  curve.add_key(10, 1);
  EXPECT_FLOAT_EQ(curve.value(1), 10);
  EXPECT_FLOAT_EQ(curve.value(2.0f), three_keys().value(2.0f));
}

// A curve without keys read past its end; one key holds everywhere.
TEST(CoinFlightCurveTest, NoKeyIsZeroAndOneKeyIsItsValueEverywhere) {
  PathCurve none;
  EXPECT_EQ(none.value(1.0f), (Vector{0, 0}));
  PathCurve one;
  one.add_key({3, 4}, 2.0f);
  for (float time : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(one.value(time), (Vector{3, 4}));
}

TEST(CoinFlightCurveTest, GivenEndTangentsOfZeroLeaveAndArriveAtRest) {
  PathCurve curve;
  curve.set_start_tangent({});
  curve.set_end_tangent({});
  curve.add_key({0, 0}, 0);
  curve.add_key({100, 0}, 1);
  const float near_start = curve.value(0.01f).x;
  const float near_end = 100 - curve.value(0.99f).x;
  EXPECT_LT(near_start, 0.05f);
  EXPECT_LT(near_end, 0.05f);
  EXPECT_FLOAT_EQ(curve.value(0.5f).x, 50);
}

// ---- The binary form ----

std::string written(const io::Object& curve) {
  std::stringbuf buffer(std::ios_base::out | std::ios_base::binary);
  io::OStream stream(&buffer);
  curve.save(stream);
  return buffer.str();
}

// Reads the bytes into the curve; true when the stream did not fail.
bool read(io::Object& curve, const std::string& bytes) {
  std::stringbuf buffer(bytes, std::ios_base::in | std::ios_base::binary);
  io::IStream stream(&buffer);
  curve.load(stream);
  return !stream.failed();
}

PathCurve shaped_path() {
  PathCurve curve;
  curve.set_bias(0.25f);
  curve.set_tension(-0.5f);
  curve.set_continuity(0.75f);
  curve.set_end_tangent({1, -1});
  curve.add_key({0, 0}, 0);
  curve.add_key({40, 20}, 0.5f);
  curve.add_key({100, -30}, 1.25f);
  curve.prepare();
  return curve;
}

TEST(CoinFlightCurveTest, TheBinaryFormRoundTrips) {
  PathCurve curve = shaped_path();
  const std::string bytes = written(curve);
  // Version, three floats, count, three keys of seven floats, three flags, two tangents.
  EXPECT_EQ(bytes.size(), 4u + 12 + 4 + 3 * 28 + 3 + 16);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\x00", 4));
  PathCurve copy;
  copy.add_key({9, 9}, 9);
  ASSERT_TRUE(read(copy, bytes));
  EXPECT_EQ(written(copy), bytes);
  EXPECT_TRUE(copy.is_prepared());
  for (float time : {0.2f, 0.7f, 1.0f}) EXPECT_EQ(copy.value(time), curve.value(time));
}

// The stored count may come as −2 followed by the count itself.
TEST(CoinFlightCurveTest, ACountOfMinusTwoIsFollowedByTheCount) {
  FloatCurve curve = three_keys();
  std::string bytes = written(curve);
  bytes.insert(16, std::string("\xFE\xFF\xFF\xFF", 4));
  FloatCurve copy;
  ASSERT_TRUE(read(copy, bytes));
  EXPECT_EQ(copy.keys().size(), 3u);
  EXPECT_FLOAT_EQ(copy.value(2.0f), curve.value(2.0f));
}

std::string with_count(std::string bytes, std::int32_t count) {
  for (int i = 0; i < 4; ++i) bytes[16 + i] = static_cast<char>((static_cast<std::uint32_t>(count) >> (8 * i)) & 0xFF);
  return bytes;
}

// A forged count once made the reader grow the curve from data that was not
// there; every damaged file now fails the stream and the curve stays usable.
TEST(CoinFlightCurveTest, DamagedFilesFailWithoutGrowingTheCurve) {
  const std::string good = written(three_keys());
  const struct {
    const char* what;
    std::string bytes;
    std::size_t keys_left;
  } cases[] = {
      {"empty", "", 0},
      {"cut in the header", good.substr(0, 10), 0},
      {"cut in the keys", good.substr(0, 40), 0},
      {"cut in the flags", good.substr(0, good.size() - 9), 3},
      {"count beyond the data", with_count(good, 4), 0},
      {"huge count", with_count(good, 0x7FFFFFFF), 0},
      {"negative count", with_count(good, -1), 0},
      {"count of minus three", with_count(good, -3), 0},
  };
  for (const auto& c : cases) {
    FloatCurve curve = three_keys();
    EXPECT_FALSE(read(curve, c.bytes)) << c.what;
    EXPECT_EQ(curve.keys().size(), c.keys_left) << c.what;
    EXPECT_TRUE(std::isfinite(curve.value(1.5f))) << c.what;
  }
}

TEST(CoinFlightCurveTest, ACurveWithNoKeysRoundTrips) {
  const std::string bytes = written(FloatCurve());
  FloatCurve copy = three_keys();
  ASSERT_TRUE(read(copy, bytes));
  EXPECT_TRUE(copy.keys().empty());
  EXPECT_EQ(copy.value(1), 0);
}

// ---- The manager ----

InterpolatorsKeys path_keys(std::vector<InterpolatorsKeys::PathKey> path) {
  InterpolatorsKeys keys;
  keys.path = std::move(path);
  return keys;
}

TEST(CoinFlightCurveTest, TheManagerRunsItsPathFromRestToRestAndThenHolds) {
  InterpolatorsManager manager;
  EXPECT_TRUE(manager.is_finished());
  manager.set_keys(path_keys({{0, 10, 10}, {1, 60, 10}, {2, 110, 10}}));
  EXPECT_EQ(manager.position(), (Vector{10, 10}));
  EXPECT_FALSE(manager.is_finished());
  manager.update(0.01f);
  EXPECT_LT(manager.position().x - 10, 0.05f);
  manager.update(0.99f);
  EXPECT_FLOAT_EQ(manager.position().x, 60);
  manager.update(0.95f);
  const Vector last = manager.position();
  EXPECT_FALSE(manager.is_finished());
  manager.update(0.1f);
  EXPECT_TRUE(manager.is_finished());
  // Not snapped to the last key: the outputs of the last update within range.
  EXPECT_EQ(manager.position(), last);
  EXPECT_LT(last.x, 110);
}

// The range is the union of each list's first and last entries, whatever
// order the keys between come in.
TEST(CoinFlightCurveTest, TheManagersRangeSpansEveryListsEnds) {
  InterpolatorsManager manager;
  InterpolatorsKeys keys = path_keys({{1, 0, 0}, {5, 0, 0}, {3, 9, 9}});
  keys.channel1 = {{0.5f, 1}, {2, 0}};
  keys.channel2 = {{4, 2}, {6, 8}};
  manager.set_keys(keys);
  EXPECT_FLOAT_EQ(manager.range_lo(), 0.5f);
  EXPECT_FLOAT_EQ(manager.range_hi(), 6);
  manager.update(3);
  EXPECT_FLOAT_EQ(manager.position().x, 9);
  EXPECT_FLOAT_EQ(manager.channel1(), 0);
  EXPECT_FLOAT_EQ(manager.channel2(), 2);
  manager.update(2.5f);
  EXPECT_FALSE(manager.is_finished());
  EXPECT_GT(manager.channel2(), 2);
  manager.update(0.6f);
  EXPECT_TRUE(manager.is_finished());
  EXPECT_FALSE(manager.path_empty());
  EXPECT_EQ(manager.keys().path.size(), 3u);
}

}  // namespace
}  // namespace corva::tidewell::gui

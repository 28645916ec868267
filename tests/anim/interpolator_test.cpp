/*
 * Samples keyed animation tracks at chosen times and compares the results with numbers worked out
 * by hand, for a linear and a discrete family. Tracks are filled either through add_key or from
 * byte records, then asked with value(). The record tests save a track, compare its exact bytes
 * and load them into another track, so writer and reader are held to one layout. Each test builds
 * its own tracks and shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "anim/anim_test_support.hpp"
#include "animation/DiscreteInterpolator.hpp"
#include "animation/LinearInterpolator.hpp"

namespace {

using anim_test::Bytes;
using corva::g::DiscreteInterpolator;
using corva::g::DiscreteKey;
using corva::g::LinearInterpolator;
using corva::g::LinearKey;
using Vector3 = corva::math::Vector3<float>;
using Quaternion = corva::math::Quaternion<float>;
using corva::kite::a3d::RgbaF;

using LinearFloat = LinearInterpolator<LinearKey<float>>;
using DiscreteFloat = DiscreteInterpolator<DiscreteKey<float>>;

// The tables read {time, value}, but a key is built as {value, time}. Both are floats here, so a
// swapped pair would still compile and only show up as wrong results.
template <class Track>
Track track_of(std::initializer_list<std::pair<float, float>> keys) {
  Track track;
  for (const auto& [time, value] : keys) track.add_key({value, time});
  return track;
}

struct TimeAndValue {
  float time;
  float linear;
  float discrete;
};

TEST(Interpolators, FloatTracksAgainstATableOfTimes) {
  const auto linear = track_of<LinearFloat>({{0, 0}, {1, 10}, {3, 30}});
  const auto discrete = track_of<DiscreteFloat>({{0, 0}, {1, 10}, {3, 30}});
  // Constant before the first key and from the last key on; a key's own
  // time gives its value in both families.
  const TimeAndValue table[] = {{-1, 0, 0},     {0, 0, 0},       {0.5f, 5, 0},   {0.999f, 9.99f, 0},
                                {1, 10, 10},    {2, 20, 10},     {2.999f, 29.99f, 10}, {3, 30, 30},
                                {4, 30, 30}};
  for (const TimeAndValue& row : table) {
    // At time 2 the linear track is halfway between the keys at 1 and 3, so it gives 10 + 0.5 * 20
    // = 20. It needs a tolerance because the blend rounds.
    EXPECT_NEAR(linear.value(row.time), row.linear, 1e-4f) << "time " << row.time;
    // The discrete track hands back a stored key value without arithmetic, so it is compared
    // exactly: at time 2 it still holds the 10 of the key at 1.
    EXPECT_EQ(discrete.value(row.time), row.discrete) << "time " << row.time;
  }
}

TEST(Interpolators, OneKeyHoldsEverywhereAndNoKeyGivesTheDefault) {
  const auto one = track_of<LinearFloat>({{2, 7}});
  for (const float time : {-5.0f, 2.0f, 100.0f}) EXPECT_EQ(one.value(time), 7.0f);
  EXPECT_EQ(LinearFloat().value(1.0f), 0.0f);
}

TEST(Interpolators, AFreshTrackHoldsTheLargestAndSmallestTimes) {
  const LinearFloat fresh;
  EXPECT_EQ(fresh.first_time(), 3.4028235e38f);
  // This is the smallest positive normal float, not the most negative one. Together with the first
  // time it makes an inverted range, first above last, until a key is added.
  EXPECT_EQ(fresh.last_time(), 1.1754944e-38f);
  EXPECT_EQ(DiscreteInterpolator<DiscreteKey<std::string>>().last_time(), 1.1754944e-38f);
}

TEST(Interpolators, AddedKeysAreUniqueByTimeAndSetTheTimes) {
  LinearFloat track;
  track.add_key({5.0f, 2.0f});
  track.add_key({9.0f, 2.0f});  // same time: the first stays
  track.add_key({1.0f, 1.0f});
  ASSERT_EQ(track.key_count(), 2u);
  // Keys are kept in time order whatever the order of adding, so the key at time 1, added last,
  // comes to index 0.
  EXPECT_EQ(track.key_at(0).value, 1.0f);
  EXPECT_EQ(track.key_at(1).value, 5.0f);
  // The last time is the time of the key added last, not the latest key.
  EXPECT_EQ(track.first_time(), 1.0f);
  EXPECT_EQ(track.last_time(), 1.0f);
}

TEST(Interpolators, VectorsAndColoursBlendPerComponent) {
  LinearInterpolator<LinearKey<Vector3>> vectors;
  vectors.add_key({{0, 10, -4}, 0});
  vectors.add_key({{2, 20, 4}, 2});
  // Time 0.5 is a quarter of the way from 0 to 2, so y is 10 + 0.25 * 10 = 12.5 and z is -4 + 0.25
  // * 8 = -2. These fractions are exact in binary, which allows the exact comparison.
  EXPECT_EQ(vectors.value(0.5f), Vector3(0.5f, 12.5f, -2.0f));
  LinearInterpolator<LinearKey<RgbaF>> colours;
  colours.add_key({{0, 0, 1, 1}, 0});
  colours.add_key({{1, 0.5f, 0, 0}, 1});
  // The extra parentheses keep the commas inside the braces from being taken as separators between
  // macro arguments.
  EXPECT_EQ(colours.value(0.5f), (RgbaF{0.5f, 0.25f, 0.5f, 0.5f}));
}

TEST(Interpolators, RotationsTakeTheShorterArc) {
  const Quaternion q(0, 0, 0.70710677f, 0.70710677f);
  LinearInterpolator<LinearKey<Quaternion>> opposite;
  opposite.add_key({q, 0});
  // A quaternion and its negation are the same rotation. Blended without a sign change, the two
  // would cancel to zero at the halfway point; the expected result is q itself.
  opposite.add_key({{-q.x, -q.y, -q.z, -q.w}, 1});
  const Quaternion middle = opposite.value(0.5f);
  EXPECT_NEAR(middle.z, q.z, 1e-6f);
  EXPECT_NEAR(middle.w, q.w, 1e-6f);

  // A quarter turn about z: halfway is an eighth turn.
  LinearInterpolator<LinearKey<Quaternion>> quarter;
  quarter.add_key({{0, 0, 0, 1}, 0});
  quarter.add_key({q, 1});
  const Quaternion eighth = quarter.value(0.5f);
  // An eighth turn is an angle of pi/4, and a rotation quaternion holds the sine and cosine of
  // half its angle, here pi/8 = 0.39269908.
  EXPECT_NEAR(eighth.z, std::sin(0.39269908f), 1e-6f);
  EXPECT_NEAR(eighth.w, std::cos(0.39269908f), 1e-6f);
}

TEST(Interpolators, CloseRotationsBlendLinearlyWithoutNormalising) {
  LinearInterpolator<LinearKey<Quaternion>> close;
  close.add_key({{0, 0, 0, 1}, 0});
  close.add_key({{0, 0, 0.1f, 0.995f}, 1});  // 1 - d = 0.005
  const Quaternion middle = close.value(0.5f);
  EXPECT_FLOAT_EQ(middle.z, 0.05f);
  // The plain average is (1 + 0.995) / 2 = 0.9975. Scaling the result back to unit length would
  // give about 0.9987 and fail here.
  EXPECT_FLOAT_EQ(middle.w, 0.9975f);
}

TEST(Interpolators, LinearRecordsWithAndWithoutTag) {
  const auto track = track_of<LinearFloat>({{0, 1}, {2, 3}});
  const std::string tagged = anim_test::saved_body(track);
  // After the tag come the first time, the last time and the key count, then each key with its
  // value before its time.
  EXPECT_EQ(tagged, Bytes().i32(0xFFFFFF01).f32(0).f32(2).i32(2).f32(1).f32(0).f32(3).f32(2).str());

  // Without tag the record starts at its first time and reads the same.
  LinearFloat untagged;
  // Dropping four bytes removes just the tag.
  anim_test::load_body(untagged, tagged.substr(4));
  EXPECT_EQ(untagged.key_count(), 2u);
  EXPECT_EQ(untagged.value(1.0f), 2.0f);
  EXPECT_EQ(untagged.last_time(), 2.0f);

  // The tag 0xFFFFFF00 adds its keys to those there are; 0xFFFFFF01 replaces them.
  LinearFloat added = track_of<LinearFloat>({{5, 50}});
  // The loaded times 0 and 2 differ from the existing 5, so none is dropped as a duplicate and the
  // count becomes three.
  anim_test::load_body(added, Bytes().i32(0xFFFFFF00).raw(tagged.substr(4)).str());
  EXPECT_EQ(added.key_count(), 3u);
  LinearFloat replaced = track_of<LinearFloat>({{5, 50}});
  anim_test::load_body(replaced, tagged);
  EXPECT_EQ(replaced.key_count(), 2u);
}

TEST(Interpolators, RecordsKeepTheFirstOfTwoKeysWithOneTime) {
  LinearFloat track;
  // The record announces two keys, values 4 and 8, both at time 1. The count in a record is
  // therefore not always the key count after loading.
  anim_test::load_body(track, Bytes().i32(0xFFFFFF01).f32(1).f32(1).i32(2).f32(4).f32(1).f32(8).f32(1).str());
  ASSERT_EQ(track.key_count(), 1u);
  EXPECT_EQ(track.value(1.0f), 4.0f);
}

TEST(Interpolators, DiscreteRecordsAndTheStringTrack) {
  DiscreteInterpolator<DiscreteKey<std::string>> cameras;
  cameras.add_key({"left", 0});
  cameras.add_key({"right", 1.5f});
  const std::string body = anim_test::saved_body(cameras);
  // A discrete record opens with a single zero byte where the linear one has its four-byte tag;
  // the rest follows the same order.
  EXPECT_EQ(body,
            Bytes().u8(0).f32(0).f32(1.5f).i32(2).sized("left").f32(0).sized("right").f32(1.5f).str());
  DiscreteInterpolator<DiscreteKey<std::string>> read;
  // This key must be gone after loading: the record replaces the keys already there.
  read.add_key({"stale", 9});
  anim_test::load_body(read, body);
  ASSERT_EQ(read.key_count(), 2u);
  EXPECT_EQ(read.value(-1.0f), "left");
  EXPECT_EQ(read.value(1.49f), "left");
  EXPECT_EQ(read.value(1.5f), "right");
}

}  // namespace

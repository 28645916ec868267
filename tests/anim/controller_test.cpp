/*
 * Checks how controllers turn a global time into a local one, apply it to the part that owns them,
 * and are saved and read back. A plain counting clock covers the time modes and the controller
 * list; the transformation and material controllers then show what an update writes into a matrix
 * or a material. Several tests save a controller and load the bytes into a second one, then
 * examine that second one, whose range comes from its track keys. A controller outside a part's
 * list must be given its owner before an update that is meant to reach the part.
 */
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/ControlledObj.hpp"
#include "animation/DiscreteTransformationController.hpp"
#include "animation/Material.hpp"
#include "animation/TransformationController.hpp"
#include "animation/method_controllers.hpp"

namespace {

using anim_test::Bytes;
using corva::RefPtr;
using corva::g::Controller;
using corva::g::TransformationController;
using corva::kite::a3d::Material;
using corva::kite::a3d::MaterialAlphaController;
using corva::kite::a3d::MaterialDiffuseColorController;
using corva::kite::a3d::RgbaF;
using corva::math::Matrix4;
using Vector3 = corva::math::Vector3<float>;
using Quaternion = corva::math::Quaternion<float>;

struct LocalTimeCase {
  std::int32_t mode;
  float begin;
  float end;
  float speed;
  float offset;
  float time;
  float local;
};

// Time is scaled and offset first: 1 at speed 2 with offset 1 is 3. Looping in [1, 3], time 4 lies
// one whole range of 2 too far and becomes 2. Ping-pong in [0, 2] runs back at time 3, giving 1,
// and forward again at time 5, also giving 1. An empty or reversed range gives its begin, as in
// the rows for [3, 3] and [5, 1].
TEST(Controllers, LocalTimeAgainstATableOfModesAndTimes) {
  const float unbounded = Controller::unbounded;
  const LocalTimeCase table[] = {
      {Controller::clamp, 1, 3, 1, 0, 0, 1},      {Controller::clamp, 1, 3, 1, 0, 2, 2},
      {Controller::clamp, 1, 3, 1, 0, 5, 3},      {Controller::loop, 1, 3, 1, 0, 4, 2},
      {Controller::loop, 1, 3, 1, 0, 0, 2},  // floor of -0.5 is -1
      {Controller::ping_pong, 0, 2, 1, 0, 3, 1},  {Controller::ping_pong, 0, 2, 1, 0, 5, 1},
      {Controller::ping_pong, 0, 2, 1, 0, 4, 0},  {7, 0, 2, 1, 0, 3, 1},  // any other mode ping-pongs
      {Controller::loop, 3, 3, 1, 0, 9, 3},       {Controller::ping_pong, 5, 1, 1, 0, 9, 5},
      {Controller::loop, 0, unbounded, 1, 0, -1, 0},  // a new controller clamps from below only
      {Controller::loop, 0, unbounded, 1, 0, 7, 7},   {Controller::clamp, 0, 10, 2, 1, 1, 3},
  };
  for (const LocalTimeCase& row : table) {
    anim_test::Clock clock;
    clock.set_mode(row.mode);
    clock.set_range(row.begin, row.end);
    clock.set_speed(row.speed);
    clock.set_offset(row.offset);
    EXPECT_FLOAT_EQ(clock.local_time(row.time), row.local)
        << "mode " << row.mode << " [" << row.begin << ", " << row.end << "] time " << row.time;
  }
}

// Neighbouring floats near 1e30 are much more than 3 apart, so taking whole ranges off such a time
// can leave a remainder outside the range. The result has to stay within it all the same.
TEST(Controllers, HugeTimesStayWithinTheRange) {
  for (const float time : {1e30f, -1e30f, 3e38f}) {
    anim_test::Clock clock;
    clock.set_mode(Controller::ping_pong);
    clock.set_range(0.0f, 3.0f);
    const float local = clock.local_time(time);
    EXPECT_GE(local, 0.0f) << time;
    EXPECT_LE(local, 3.0f) << time;
  }
}

TEST(Controllers, ADisabledControllerKeepsItsLastLocalTime) {
  anim_test::Clock clock;
  clock.local_time(4.0f);
  clock.set_enabled(false);
  // The 4 is the local time computed before it was disabled; the new time 9 is not looked at.
  EXPECT_EQ(clock.local_time(9.0f), 4.0f);
}

TEST(Controllers, TheListUpdatesInOrderAndDropsWhatIsMarkedForRemoval) {
  corva::g::ControlledObj part;
  auto* kept = new anim_test::Clock();
  auto* dropped = new anim_test::Clock();
  part.add_controller(RefPtr<Controller>(kept));
  part.add_controller(RefPtr<Controller>(dropped));
  part.add_controller(RefPtr<Controller>());  // an empty entry is skipped
  // The empty reference still takes a place in the list. With each addition going to the front,
  // the order is now empty, dropped, kept.
  ASSERT_EQ(part.controllers().size(), 3u);
  EXPECT_EQ(part.controllers()[1].get(), dropped);  // added at the front
  dropped->set_remove(true);
  part.update(2.0f);
  // Only the marked controller goes; the empty entry stays beside the kept one.
  ASSERT_EQ(part.controllers().size(), 2u);
  EXPECT_EQ(kept->updates, 1);
  EXPECT_EQ(kept->owner(), &part);
}

TEST(Controllers, OldControllerRecordsReadOnlyTheEnabledFlag) {
  anim_test::Clock clock;
  clock.set_mode(Controller::clamp);
  // No version: an int32 enabled flag and a null reference.
  anim_test::load_body(clock, Bytes().i32(0).i32(0).str());
  EXPECT_FALSE(clock.enabled());
  // Set before loading and absent from the record, so it must survive the load.
  EXPECT_EQ(clock.mode(), Controller::clamp);
  EXPECT_EQ(clock.end(), Controller::unbounded);

  // 0xFF01 has every field but the remove byte.
  anim_test::Clock newer;
  // Set to true beforehand, so the check below shows that a record without the remove byte clears
  // the flag and does not leave it as it was.
  newer.set_remove(true);
  // After the version come the enabled byte, the null reference, the mode, begin, end, offset and
  // speed.
  anim_test::load_body(newer, Bytes().u16(0xFF01).u8(1).i32(0).i32(0).f32(1).f32(4).f32(0.5f).f32(2).str());
  EXPECT_FALSE(newer.remove());
  EXPECT_EQ(newer.mode(), Controller::clamp);
  EXPECT_EQ(newer.begin(), 1.0f);
  EXPECT_EQ(newer.end(), 4.0f);
  EXPECT_EQ(newer.offset(), 0.5f);
  EXPECT_EQ(newer.speed(), 2.0f);
}

TEST(Controllers, AReservedReferenceThatIsNotNullFailsTheRecord) {
  anim_test::Clock clock;
  // A record the controller saved itself loads, which pins the later failure on the reference.
  EXPECT_TRUE(anim_test::load_body(clock, anim_test::saved_body(clock)));
  // A texture sequence where the null reference belongs: made, then refused.
  const std::string sequence = Bytes().i32(0).f32(0.1f).f32(0).i32(3).str();
  // The embedded object is complete, and its stated size of 16 matches its four 4-byte values, so
  // it can be read in full before being refused.
  const std::string record = Bytes()
                                 .u16(0xFF02).u8(1).u8(0)
                                 .i32(0xFFFFFF01).i32(5).i32(0)
                                 .i32(0).sized("class corva::kite::a3d::TextureSequence")
                                 .i32(16).raw(sequence)
                                 .i32(Controller::clamp).f32(0).f32(1).f32(0).f32(1)
                                 .str();
  EXPECT_FALSE(anim_test::load_body(clock, record));
  // The record says clamp, but the mode follows the reference, so the failed load leaves it
  // untouched.
  EXPECT_EQ(clock.mode(), Controller::loop);
}

// Points are rows multiplied from the left, so scale acts first, then rotation, then translation,
// whose x is at (3, 0).
Matrix4 expected_matrix(const Vector3& scale, const Matrix4& rotation, const Vector3& position) {
  Matrix4 translation = Matrix4::identity();
  translation.translate(position);
  return Matrix4::diagonal(scale.x, scale.y, scale.z, 1) * rotation * translation;
}

TEST(Controllers, TransformationWithoutTracksUsesItsStoredValues) {
  TransformationController controller;
  controller.set_position({1, 2, 3});
  controller.set_rotation({0, 0, 0.70710677f, 0.70710677f});  // a quarter turn about z
  controller.set_scale({2, 2, 2});
  // Read back: its key range is [100000, 0], so in loop mode every time is 100000.
  TransformationController read;
  anim_test::load_body(read, anim_test::saved_body(controller));
  EXPECT_EQ(read.begin(), 100000.0f);
  EXPECT_EQ(read.end(), 0.0f);
  // The end lies before the begin, so there is no span to loop over and the begin is returned.
  EXPECT_EQ(read.local_time(3.0f), 100000.0f);
  read.update(3.0f);
  // The conjugate's matrix: x turns to -y.
  const Matrix4 rotation{{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  const Matrix4 expected = expected_matrix({2, 2, 2}, rotation, {1, 2, 3});
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(read.matrix()[i], expected[i], 1e-6f) << i;
}

TEST(Controllers, TrackRotationsAreNormalisedAndThePivotCountsFirst) {
  TransformationController controller;
  RefPtr<corva::g::LinearRotationTrack> rotation(new corva::g::LinearRotationTrack());
  // Twice the identity rotation: used without normalising, its length of 2 would distort the
  // matrix.
  rotation->add_key({{0, 0, 0, 2}, 0});
  controller.set_rotation_track(rotation);
  Matrix4 pivot = Matrix4::identity();
  pivot.translate({5, 0, 0});
  controller.set_pivot(pivot);
  Matrix4 matrix;
  controller.evaluate(0.0f, matrix);
  // pivot inverse × identity: the translation by -5 alone.
  EXPECT_EQ(matrix, (Matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -5, 0, 0, 1}}));
  // The discrete controller ends with the pivot: identity overall.
  corva::g::DiscreteTransformationController discrete;
  discrete.set_pivot(pivot);
  discrete.evaluate(0.0f, matrix);
  // The inverse pivot moves by -5, and the pivot at the end moves back by 5.
  EXPECT_EQ(matrix, Matrix4::identity());
}

TEST(Controllers, TransformationRangeComesFromItsTracks) {
  TransformationController controller;
  RefPtr<corva::g::LinearVector3Track> position(new corva::g::LinearVector3Track());
  position->add_key({{0, 0, 0}, 0.5f});
  position->add_key({{4, 0, 0}, 2.0f});
  controller.set_position_track(position);
  TransformationController read;
  anim_test::load_body(read, anim_test::saved_body(controller));
  EXPECT_EQ(read.begin(), 0.5f);
  EXPECT_EQ(read.end(), 2.0f);
  read.update(1.25f);
  // 1.25 is halfway from 0.5 to 2, so x is half of 4.
  EXPECT_FLOAT_EQ(read.matrix().at(3, 0), 2.0f);
}

TEST(Controllers, MethodControllersApplyTheirTrackOrTheirDefault) {
  Material material;
  RefPtr<Controller> alpha(new MaterialAlphaController());
  auto& alpha_controller = static_cast<MaterialAlphaController&>(*alpha);
  alpha_controller.set_default_value(0.25f);
  material.add_controller(alpha);
  material.update(5.0f);
  // With no track the default value is applied, whatever the time.
  EXPECT_EQ(material.alpha, 0.25f);

  // A track with keys at 0 and 2: in loop mode time 3 applies the value at 1.
  RefPtr<MaterialAlphaController::Track> track(new MaterialAlphaController::Track());
  // A key is the value followed by its time, so alpha rises from 0 to 1 over 2 seconds.
  track->add_key({0.0f, 0.0f});
  track->add_key({1.0f, 2.0f});
  alpha_controller.set_track(track);
  MaterialAlphaController read;
  anim_test::load_body(read, anim_test::saved_body(alpha_controller));
  EXPECT_EQ(read.begin(), 0.0f);
  EXPECT_EQ(read.end(), 2.0f);
  // This controller is in no part's list, so nothing else tells it which material to set.
  read.set_owner(&material);
  read.update(3.0f);
  EXPECT_FLOAT_EQ(material.alpha, 0.5f);

  // A disabled one never calls its setter.
  read.set_enabled(false);
  material.alpha = 0.9f;
  read.update(1.0f);
  EXPECT_EQ(material.alpha, 0.9f);
}

TEST(Controllers, ADiffuseColourReachesTheMaterialOpaqueAndRounded) {
  Material material;
  MaterialDiffuseColorController colour;
  colour.set_default_value({0.5f, 0.5f, 0.5f, 0.2f});
  colour.set_owner(&material);
  colour.update(0.0f);
  // 0.5 of 255 is 127.5, rounded to 128. The alpha of 0.2 is replaced by 255.
  EXPECT_EQ(material.diffuse_color, Kite::Color(128, 128, 128, 255));
}

TEST(Controllers, ACopiedPartClonesItsControllersInReverseOrder) {
  Material material;
  RefPtr<Controller> first(new MaterialAlphaController());
  RefPtr<Controller> second(new MaterialDiffuseColorController());
  // Additions go to the front, so adding second and then first gives the order first, second. The
  // copy comes out as second, first, which is why the clone of first is at index 1.
  material.add_controller(second);
  material.add_controller(first);
  static_cast<MaterialAlphaController&>(*first).set_default_value(0.75f);
  const Material copy(material);
  ASSERT_EQ(copy.controllers().size(), 2u);
  EXPECT_NE(copy.controllers()[1].get(), first.get());
  const auto* cloned = dynamic_cast<const MaterialAlphaController*>(copy.controllers()[1].get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->default_value(), 0.75f);
  // A clone still owned by the original would write its values into the wrong material.
  EXPECT_EQ(cloned->owner(), &copy);
  EXPECT_NE(dynamic_cast<const MaterialDiffuseColorController*>(copy.controllers()[0].get()), nullptr);
}

}  // namespace

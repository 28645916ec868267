/*
 * Checks how texture animation turns a time into a picture frame or a texture matrix. Sequences
 * and switchers are first asked for frames directly, then a controller drives a map through its
 * update. The transformation tests set channel defaults or keys and read the resulting matrix or
 * time range. Some objects go through a saved body first, so what loading restores is checked as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim/anim_test_support.hpp"
#include "animation/DiscreteTextureTransformationController.hpp"
#include "animation/Map.hpp"
#include "animation/TextureAnimationController.hpp"
#include "animation/TextureSequence.hpp"
#include "animation/TextureSwitcher.hpp"
#include "animation/TextureTransformationController.hpp"

namespace {

using corva::RefPtr;
using corva::kite::a3d::DiscreteTextureTransformationController;
using corva::kite::a3d::Map;
using corva::kite::a3d::TextureAnimationController;
using corva::kite::a3d::TextureSequence;
using corva::kite::a3d::TextureSwitcher;
using corva::kite::a3d::TextureTransformationController;
using corva::math::Matrix4;

std::shared_ptr<TextureSequence> sequence(int frames, float duration) {
  auto made = std::make_shared<TextureSequence>();
  made->set_frame_count(frames);
  made->set_frame_duration(duration);
  return made;
}

TEST(TextureAnimations, ASequenceAgainstATableOfTimes) {
  const auto ten = sequence(10, 0.1f);
  // The frame is the whole part of time over duration, held at the last one: 0.25 / 0.1 gives 2,
  // and 1.5 / 0.1 gives 15, cut to 9. A negative time counts by its size, so -0.25 also gives 2
  // and not 7, as wrapping round would.
  const std::pair<float, int> table[] = {{0, 0}, {0.05f, 0}, {0.25f, 2}, {0.95f, 9}, {1.5f, 9}, {-0.25f, 2}};
  for (const auto& [time, frame] : table) EXPECT_EQ(ten->frame_at(time), frame) << "time " << time;
  EXPECT_FLOAT_EQ(ten->end_time(), 1.0f);
  // One frame, or no time between frames: always the first.
  for (const float time : {0.0f, 3.0f, -7.0f}) {
    EXPECT_EQ(sequence(1, 0.1f)->frame_at(time), 0);
    EXPECT_EQ(sequence(5, 0.0f)->frame_at(time), 0);
  }
  // A quotient beyond the int range is no frame either.
  EXPECT_EQ(sequence(5, 1e-30f)->frame_at(-1.0f), 0);
}

TEST(TextureAnimations, ASwitcherFollowsItsTrackCutToItsFrames) {
  TextureSwitcher switcher;
  switcher.set_frame_count(3);
  switcher.frames().add_key({1, 0.0f});
  // A key is a value and then its time. The value 5 lies past the three frames, so from time 1.0
  // on it is cut to 2.
  switcher.frames().add_key({5, 1.0f});
  // The earlier key holds until the next one; blending 1 and 5 would give 3, cut to 2.
  EXPECT_EQ(switcher.frame_at(0.5f), 1);
  EXPECT_EQ(switcher.frame_at(2.0f), 2);
  EXPECT_EQ(switcher.frame_at(-1.0f), 1);
  EXPECT_EQ(TextureSwitcher().frame_at(1.0f), 0);  // no keys
}

TEST(TextureAnimations, ASwitcherRecordOfVersionZeroHasNoStartTime) {
  TextureSwitcher switcher;
  switcher.set_names({"a.png", "b.png"});
  switcher.set_start_time(2.0f);
  switcher.frames().add_key({1, 0.5f});
  std::string body = anim_test::saved_body(switcher);
  TextureSwitcher read;
  ASSERT_TRUE(anim_test::load_body(read, body));
  EXPECT_EQ(read.names(), switcher.names());
  EXPECT_EQ(read.start_time(), 2.0f);
  EXPECT_EQ(read.frames().key_count(), 1u);
  // The first byte carries the version and the last four the start time, so both change together.
  // Loading into the same object, which still holds 2.0, shows that the old value is reset.
  body[0] = 0;
  body.resize(body.size() - 4);
  ASSERT_TRUE(anim_test::load_body(read, body));
  EXPECT_EQ(read.start_time(), 0.0f);
}

TEST(TextureAnimations, TheControllerShowsTheFrameOfItsMapInALoop) {
  Map map;
  std::vector<Map::Image> images;
  for (int index = 0; index < 10; ++index) images.push_back(anim_test::image(index + 1, 1));
  map.set_images(images, "data/");
  RefPtr<corva::g::Controller> controller(new TextureAnimationController());
  auto& texture = static_cast<TextureAnimationController&>(*controller);
  texture.set_animation(sequence(10, 0.1f));
  EXPECT_EQ(texture.begin(), 0.0f);
  EXPECT_FLOAT_EQ(texture.end(), 1.0f);
  map.add_controller(controller);
  // The sequence ends at 1.0, so 1.25 loops to 0.25 and frame 2; without the loop it would stay on
  // frame 9.
  map.update(1.25f);
  EXPECT_EQ(map.frame_index(), 2);
  EXPECT_EQ(map.image(), images[2]);
}

void expect_matrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "element " << i;
}

TEST(TextureTransformations, ChannelsMoveScaleAndTurnAboutTheCentre) {
  using Channel = TextureTransformationController::Channel;
  TextureTransformationController controller;
  for (const auto& [channel, value] : {std::pair{Channel::offset_u, 0.0f}, std::pair{Channel::offset_v, 0.0f},
                                       std::pair{Channel::scale_u, 1.0f}, std::pair{Channel::scale_v, 1.0f},
                                       std::pair{Channel::angle, 0.0f}})
    controller.set_channel_default(channel, value);
  expect_matrix(controller.evaluate(0.0f), Matrix4::identity());

  controller.set_channel_default(Channel::offset_u, 0.25f);
  // The offset enters the third row with its sign turned.
  EXPECT_FLOAT_EQ(controller.evaluate(0.0f).at(2, 0), -0.25f);

  // Defaults stay set between evaluations, so the offset is cleared before scaling is checked
  // alone.
  controller.set_channel_default(Channel::offset_u, 0.0f);
  controller.set_channel_default(Channel::scale_u, 2.0f);
  controller.set_channel_default(Channel::scale_v, 2.0f);
  // Scaling by 2 about the centre needs a shift of 0.5 - 0.5 * 2 = -0.5.
  expect_matrix(controller.evaluate(0.0f), Matrix4{{2, 0, 0, 0, 0, 2, 0, 0, -0.5f, -0.5f, 1, 0, 0, 0, 0, 1}});

  // A quarter turn: the centre stays where it is.
  controller.set_channel_default(Channel::scale_u, 1.0f);
  controller.set_channel_default(Channel::scale_v, 1.0f);
  controller.set_channel_default(Channel::angle, 1.5707964f);
  const Matrix4 turned = controller.evaluate(0.0f);
  // The third component is 1 so that the shift in the third row is added.
  const auto centre = turned.transform({0.5f, 0.5f, 1.0f, 1.0f});
  EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
}

TEST(TextureTransformations, EmptyLinearChannelsLeaveTheDefaultsAtEveryTime) {
  TextureTransformationController controller;
  controller.set_channel_default(TextureTransformationController::offset_v, 0.5f);
  TextureTransformationController read;
  ASSERT_TRUE(anim_test::load_body(read, anim_test::saved_body(controller)));
  // With no keys the range stays inverted, its begin above its end.
  EXPECT_EQ(read.begin(), 100000.0f);
  EXPECT_EQ(read.end(), 0.0f);
  Map map;
  read.set_owner(&map);
  read.update(3.0f);
  // The time 3.0 becomes the begin of the inverted range, yet the matrix still takes the loaded
  // default.
  EXPECT_EQ(read.last_local_time(), 100000.0f);
  EXPECT_FLOAT_EQ(map.texture_matrix().at(2, 1), -0.5f);
}

TEST(TextureTransformations, DiscreteChannelsCountForTheRangeEvenEmpty) {
  DiscreteTextureTransformationController controller;
  controller.channel(DiscreteTextureTransformationController::angle).add_key({1.0f, 2.0f});
  DiscreteTextureTransformationController read;
  ASSERT_TRUE(anim_test::load_body(read, anim_test::saved_body(controller)));
  // The four empty channels keep their first time of 3.4e38 and last of 1.2e-38.
  EXPECT_EQ(read.begin(), 2.0f);
  // The key's 2.0 is below 3.4e38 and above 1.2e-38, so it sets both ends.
  EXPECT_EQ(read.end(), 2.0f);
}

}  // namespace

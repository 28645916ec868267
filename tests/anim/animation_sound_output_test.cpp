// Timed sounds of a playing animation heard through the application's sound
// loader, over the engine's sound manager on the offline audio driver: a sound
// is heard from its start time, stops at its stop time, and one instance's
// sound stays its own.
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/AnimationRender.hpp"
#include "corva/kite/sound/SoundLoaderLayer.hpp"
#include "layer/media/sound_world.hpp"
#include "support/SoundFixtures.hpp"

namespace {

using anim_test::Animation;
using corva::kite::a3d::AnimationRender;
using corva::kite::SoundLoaderLayer;

class AnimationSoundOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A long constant tone, so that whatever plays is heard in every frame.
    world_.media().Write("bell.wav", test_support::WaveFile(1, 44100, 16, test_support::Pcm16(std::vector<std::int16_t>(44100, 8000))));
    animation_->sounds() = {bell(0.5f, 1.0f)};
  }

  std::shared_ptr<Animation::SoundInfo> bell(float start, float stop) {
    auto info = std::make_shared<Animation::SoundInfo>();
    info->name = "bell";
    info->start_time = start;
    info->stop_time = stop;
    info->sound_ids = {layer_.load_sound_by_name("bell")};
    return info;
  }

  bool heard() { return test_support::IsAudible(world_.media().audio().render(256)); }

  layer_media_test::SoundWorld world_;
  SoundLoaderLayer layer_;
  anim_test::InstalledSounds installed_{layer_};
  // A 2-second animation of one empty object.
  std::shared_ptr<Animation> animation_ = std::shared_ptr<Animation>(anim_test::read_animation(anim_test::file_of(
      "animation {\n  transformation clock {\n    position_track {\n      key 0 0 0 0\n      key 2 0 0 0\n"
      "    }\n  }\n}\n")));
};

TEST_F(AnimationSoundOutput, ASoundIsHeardFromItsStartUntilItsStopTime) {
  ASSERT_GE(animation_->sounds()[0]->sound_ids[0], 0);
  AnimationRender render;
  render.set_animation(animation_);
  render.update(0.4f);
  EXPECT_FALSE(heard());
  render.update(0.2f);  // passes 0.5
  EXPECT_TRUE(heard());
  render.update(0.5f);  // passes 1.0
  EXPECT_FALSE(heard());
}

TEST_F(AnimationSoundOutput, SilencingOneInstanceLeavesTheOthersSound) {
  AnimationRender first, second;
  first.set_animation(animation_);
  second.set_animation(animation_);
  first.update(0.6f);
  second.update(0.6f);
  EXPECT_TRUE(heard());
  first.stop_sounds(false);
  EXPECT_TRUE(heard());
  second.stop_sounds(false);
  EXPECT_FALSE(heard());
}

}  // namespace

// Playing instances: placement, mirror, attachment, out box, picking, their
// own textures, and timed sounds.
#include <gtest/gtest.h>

#include "anim/anim_test_support.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/Object.hpp"
#include "engine/Graphics.hpp"

namespace {

using anim_test::Animation;
using corva::kite::a3d::AnimationRender;
using SoundInfo = Animation::SoundInfo;
using Log = std::vector<std::string>;

// A triangle (0, 0), (10, 0), (10, 20) textured with an 8 × 4 image, and a
// named transformation "hand" at (100, 50) whose track makes the play time 2.
std::shared_ptr<Animation> triangle_with_hand() {
  // The file's y axis points up and the played one down, so the hand is written at y -50 to land
  // at 50. Its two keys hold the same position: they keep it still while stretching the play time
  // to 2.
  auto animation = std::shared_ptr<Animation>(anim_test::read_animation(anim_test::file_of(
      "animation {\n  object {\n    render_mode 0\n    mesh {\n      vertex 0 0 0 0 0 0\n      vertex 10 0 0 1 0 0\n"
      "      vertex 10 20 0 1 1 0\n      indices 0 1 2\n    }\n    material {\n      map {\n        texture a.png\n"
      "      }\n    }\n  }\n  transformation hand {\n    position 100 -50 0\n    position_track {\n"
      "      key 0 100 -50 0\n      key 2 100 -50 0\n    }\n  }\n}\n")));
  // An object without an image adds nothing to the out box, so the triangle needs one to be
  // measured.
  animation->objects()[0]->material.map.set_image(anim_test::image(8, 4));
  return animation;
}

std::shared_ptr<SoundInfo> sound(const std::string& name, float start, float stop = 0.0f, bool looped = false) {
  auto info = std::make_shared<SoundInfo>();
  info->name = name;
  info->start_time = start;
  info->stop_time = stop;
  info->looped = looped;
  // A single variant leaves no choice of which to play, so the expected logs can name id 7.
  info->sound_ids = {7};
  return info;
}

TEST(AnimationRenderPlacement, MirrorScalePositionAndAttachment) {
  AnimationRender parent;
  parent.set_animation(triangle_with_hand());
  parent.set_position(10, 20);
  parent.set_scale(2);
  parent.set_mirrored(true);
  AnimationRender child;
  child.set_scale(0.5f);
  child.set_mirrored(true);
  child.set_position(1, 0);
  // Without a parent the mirror shows as a negative x scale: -0.5.
  EXPECT_EQ(child.get_transformation().at(0, 0), -0.5f);
  child.parent = &parent;
  child.parent_object = "hand";
  // (0, 0) of the child: its own position, the hand (y flipped), the parent's
  // scale (not its mirror) and position.
  const auto origin = child.get_transformation().transform_point({0, 0, 0});
  // 212 and 120. The child's own scale and mirror act before its position is added, so they cannot
  // move its origin.
  EXPECT_FLOAT_EQ(origin.x, (1 + 100) * 2 + 10.0f);
  EXPECT_FLOAT_EQ(origin.y, 50 * 2 + 20.0f);
}

TEST(AnimationRenderPlacement, OutBoxPixelsAndTheEndOfPlay) {
  AnimationRender render;
  EXPECT_EQ(render.out_box(), (corva::math::Rectangle2<float>(0, 0, 0, 0)));
  EXPECT_EQ(render.get_pixel({1, 1}), 0u);
  // Without an animation an instance counts as finished, besides having an empty box and no pixel.
  EXPECT_TRUE(render.is_finished());
  render.set_animation(triangle_with_hand());
  render.set_position(100, 200);
  render.set_scale(2);
  // The triangle's own box is (-0.5, -20.5, 9.5, -0.5); doubled it is (-1, -41, 19, -1), and moved
  // by (100, 200) it is the box expected here.
  EXPECT_EQ(render.out_box(), (corva::math::Rectangle2<float>(99, 159, 119, 199)));
  render.set_mirrored(true);
  // Mirroring turns about the position: the edge at -0.5 goes to 100 + 1 = 101 and the one at 9.5
  // to 100 - 19 = 81, so left and right change roles and must be put in order again.
  EXPECT_EQ(render.out_box(), (corva::math::Rectangle2<float>(81, 159, 101, 199)));
  render.set_time(2.0f);
  EXPECT_FALSE(render.is_finished());  // at exactly the play time
  render.update(0.001f);
  EXPECT_TRUE(render.is_finished());
}

TEST(AnimationRenderTextures, AnInstancesOwnTexturesAreShownOnlyWhileItDraws) {
  auto animation = triangle_with_hand();
  const auto own = animation->objects()[0]->material.map.image();
  AnimationRender first, second;
  first.set_animation(animation);
  second.set_animation(animation);
  const auto replacement = anim_test::image(8, 4);
  first.texture_overrides["A"] = replacement;
  Kite::Graphics g(nullptr);
  first.render(g);
  // The map belongs to the animation both instances share. An override left in it after the draw
  // would show up in the second instance.
  EXPECT_EQ(animation->objects()[0]->material.map.image(), own);
  second.render(g);
  EXPECT_EQ(animation->objects()[0]->material.map.image(), own);
}

class AnimationRenderSounds : public ::testing::Test {
 protected:
  // The seek can start or release sounds by itself, so the log is cleared after it and holds just
  // what the update did.
  Log played_by(AnimationRender& render, float from, float dt) {
    render.set_time(from);
    sounds_.log.clear();
    render.update(dt);
    return sounds_.log;
  }

  anim_test::RecordingSounds sounds_;
  anim_test::InstalledSounds installed_{sounds_};
  std::shared_ptr<Animation> animation_ = triangle_with_hand();
};

TEST_F(AnimationRenderSounds, UpdatesStartAndStopTheSoundsTheirSpanPasses) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<SoundInfo>> sounds;
    bool script_looped;
    float from, dt;
    Log expected;
  };
  // In numbers: 0.95 to 1.05 passes a start at 1, while 1.05 to 1.15 does not. The looping script
  // has play time 2, so 1.95 + 0.1 wraps to 0.05, passing 1.97 and 0 but not 1. The span 0.4 to
  // 1.1 holds both a start at 0.5 and a stop at 1.
  const Case cases[] = {
      {"start inside", {sound("bell", 1.0f)}, false, 0.95f, 0.1f, {"play 7"}},
      {"start already passed", {sound("bell", 1.0f)}, false, 1.05f, 0.1f, {}},
      {"a looping script wraps", {sound("a", 0.0f), sound("b", 1.97f), sound("c", 1.0f)}, true, 1.95f, 0.1f,
       {"play 7", "play 7"}},
      {"stopped inside", {sound("bell", 0.5f, 1.0f)}, false, 0.4f, 0.7f, {"play 7", "release 1"}},
      {"a stop time of 0 never stops", {sound("bell", 0.5f)}, false, 0.4f, 10.0f, {"play 7"}},
  };
  for (const Case& c : cases) {
    animation_->sounds() = c.sounds;
    animation_->set_sounds_looped(c.script_looped);
    AnimationRender render;
    render.set_animation(animation_);
    // The recorder is shared by the cases, so its numbering is reset for "release 1" to mean the
    // first sound of this case.
    sounds_.next_instance = 1;
    EXPECT_EQ(played_by(render, c.from, c.dt), c.expected) << c.what;
    render.stop_sounds(false);
  }
}

TEST_F(AnimationRenderSounds, ALoopedSoundStartsOncePerInstanceUntilSeeking) {
  auto surf = sound("surf", 0.0f, 0.0f, true);
  surf->fade_in = true;
  animation_->sounds() = {surf};
  animation_->set_sounds_looped(true);
  AnimationRender render;
  render.set_animation(animation_);
  render.update(0.1f);
  EXPECT_EQ(sounds_.log, (Log{"play 7 looped", "fade_in 1"}));
  // Three more seconds over a play time of 2 pass the start at 0 again; the looped sound is still
  // playing and must not be started twice.
  for (int i = 0; i < 30; ++i) render.update(0.1f);  // through the end of the script and around
  EXPECT_EQ(sounds_.log.size(), 2u);
  render.set_time(0.5f);  // a seek restarts it at its offset
  EXPECT_EQ(sounds_.log, (Log{"play 7 looped", "fade_in 1", "release 1", "play 7 looped", "position 2 0.5",
                              "fade_in 2"}));
}

TEST_F(AnimationRenderSounds, SeekingRestartsOnlySoundsThatStillSound) {
  animation_->sounds() = {sound("wave", 4.0f)};
  AnimationRender render;
  render.set_animation(animation_);
  sounds_.length = 3.0;
  render.set_time(5.0f);
  // Sought to 5, a sound that started at 4 is 1 second in, and with a length of 3 it still sounds:
  // it is played, moved to 1 and faded in.
  EXPECT_EQ(sounds_.log, (Log{"play 7", "position 1 1", "fade_in 1"}));
  sounds_.log.clear();
  sounds_.length = 0.5;
  render.set_time(5.0f);
  // With a length of 0.5 it would have ended at 4.5, so the old instance is released and no new
  // one is started.
  EXPECT_EQ(sounds_.log, (Log{"release 1"}));
  render.sounds_enabled = false;
  sounds_.length = 3.0;
  sounds_.log.clear();
  render.set_time(5.0f);
  EXPECT_TRUE(sounds_.log.empty());
}

TEST_F(AnimationRenderSounds, AnInstanceForgetsTheSoundsThatEnded) {
  animation_->sounds() = {sound("bell", 0.5f, 1.0f), sound("wave", 0.6f), sound("gull", 0.7f)};
  AnimationRender render;
  render.set_animation(animation_);
  // Passes all three starts, giving instances 1, 2 and 3 in the order of the sounds.
  render.update(0.8f);
  ASSERT_EQ(render.playing_sounds().size(), 3u);
  sounds_.playing.erase(2);  // the wave has played out
  // Goes from 0.8 to 1.3, past the bell's stop at 1.
  render.update(0.5f);       // the bell is released at its stop time
  ASSERT_EQ(render.playing_sounds().size(), 1u);
  EXPECT_EQ(render.playing_sounds()[0].second, 3);
  sounds_.log.clear();
  render.stop_sounds(false);  // only what still sounds is ended
  EXPECT_EQ(sounds_.log, (Log{"release 3"}));
}

TEST_F(AnimationRenderSounds, AnInstanceFadesItsSoundsOutWhenItGoes) {
  animation_->sounds() = {sound("bell", 0.0f)};
  {
    AnimationRender render;
    render.set_animation(animation_);
    render.update(0.1f);
  }
  // Destruction fades a sound out, whereas stop_sounds(false) releases it at once.
  EXPECT_EQ(sounds_.log, (Log{"play 7", "fade_out 1"}));
}

}  // namespace

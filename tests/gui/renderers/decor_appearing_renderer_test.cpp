// The greeting of a bought decor: a copy of its render growing and fading
// in fixed steps of "app/@dt" over the untouched source, re-centred on the
// source every update, and gone in the update after it has faded out.
#include "gui/renderers/DecorAppearingRenderer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../characters/loader_fixture.hpp"
#include "../controls/flat_animation.hpp"
#include "animation/AnimationRender.hpp"
#include "core/Profiles.hpp"
#include "core/SingleSession.hpp"
#include "corva/kite/screens/Control.hpp"
#include "engine/Widget.hpp"
#include "session/sample_session.hpp"

namespace corva::tidewell::gui {
namespace {

class DecorAppearingTest : public loader_test::LoaderTest {
 protected:
  explicit DecorAppearingTest(const std::string& skin = "") : LoaderTest(skin) {
    session_test::reset_configuration();
    session_test::configure("app/@dt", 0.02f);
    parent.set_dimensions({800, 600});
  }
  ~DecorAppearingTest() override { session_test::reset_configuration(); }

  // A 40 x 20 decor whose box's top-left corner lies at (100, 200).
  static std::shared_ptr<kite::a3d::AnimationRender> decor_at(float x, float y) {
    auto render = std::make_shared<kite::a3d::AnimationRender>();
    render->set_animation(controls_test::flat_rectangle(40, 20, 0x33AA55));
    render->set_position(x, y);
    return render;
  }

  static math::Point2<float> centre(const kite::a3d::AnimationRender& render) {
    const auto box = render.out_box();
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }

  core::Profiles profiles{folder.path() + "/profiles.dat"};
  core::SingleSession session{profiles};
  kite::Control parent;
  DecorAppearingRenderer effect{parent, session};
};

TEST_F(DecorAppearingTest, TheControlLetsTheMouseThroughAndStartsWithTheSourcesPlace) {
  EXPECT_EQ(effect.parent(), &parent);
  EXPECT_EQ(effect.widget().flagsModifier.remove & Kite::WidgetFlagMouse, Kite::WidgetFlagMouse);
  const auto source = decor_at(100, 200);
  source->set_time(0.3f);
  effect.add(source);
  effect.add(nullptr);
  ASSERT_EQ(effect.effect_count(), 1u) << "a missing render is no effect";
  const kite::a3d::AnimationRender& copy = *effect.effect_copy(0);
  EXPECT_EQ(copy.position(), source->position());
  EXPECT_FLOAT_EQ(copy.time(), 0.3f);
  EXPECT_FLOAT_EQ(copy.scale(), 1.0f);
}

// Less than a step changes neither the scale nor the alpha, but the copy
// still follows the source's clock and place; a larger update takes whole
// steps and carries the rest.
TEST_F(DecorAppearingTest, FixedStepsGrowAndFadeTheCopyWhateverTheFrameTime) {
  const auto source = decor_at(100, 200);
  effect.add(source);
  source->set_time(0.5f);
  source->set_position(140, 260);
  effect.update(0.01f);
  const kite::a3d::AnimationRender& copy = *effect.effect_copy(0);
  EXPECT_FLOAT_EQ(copy.scale(), 1.0f);
  EXPECT_EQ(copy.color().alpha, 255);
  EXPECT_NEAR(copy.time(), 0.51f, 1e-5f) << "synced to the source, then advanced by dt";
  EXPECT_NEAR(centre(copy).x, centre(*source).x, 0.01f) << "a moving source is followed";
  EXPECT_NEAR(centre(copy).y, centre(*source).y, 0.01f);

  effect.update(0.03f);  // with the carried 0.01: two steps
  EXPECT_NEAR(copy.scale(), 1.0f + 2 * 1.5f * 0.02f, 1e-5f);
  EXPECT_EQ(copy.color().alpha, static_cast<int>((1.0f - 2 * 0.9f * 0.02f) * 255.0f + 0.5f));
  EXPECT_NEAR(centre(copy).x, centre(*source).x, 0.01f) << "grown about the source's centre";
  EXPECT_NEAR(centre(copy).y, centre(*source).y, 0.01f);
  EXPECT_FLOAT_EQ(source->scale(), 1.0f) << "the source is left as it was";
}

// With the default speeds the copy fades out in the 56th step, 1.12 s in,
// and is dropped in that same update; a long frame does all at once.
TEST_F(DecorAppearingTest, AnEffectEndsWhenItHasFadedOutAndEachEndsOnItsOwn) {
  effect.add(decor_at(100, 200));
  for (int step = 0; step < 55; ++step) effect.update(0.02f);
  ASSERT_EQ(effect.effect_count(), 1u);
  EXPECT_NEAR(effect.effect_copy(0)->scale(), 1.0f + 55 * 0.03f, 1e-3f);
  effect.add(decor_at(300, 200));
  effect.update(0.02f);
  ASSERT_EQ(effect.effect_count(), 1u) << "the first has gone, the second goes on";
  EXPECT_NEAR(effect.effect_copy(0)->scale(), 1.03f, 1e-5f);
  effect.update(0.5f);
  EXPECT_EQ(effect.effect_count(), 1u) << "25 steps";
  effect.update(0.7f);
  EXPECT_EQ(effect.effect_count(), 0u);
}

// A step of 0 or less would never use up an update's time: the step falls
// back to 0.02 s.
TEST_F(DecorAppearingTest, ANonPositiveStepStillEndsTheEffect) {
  for (const float step : {0.0f, -0.02f}) {
    session_test::configure("app/@dt", step);
    effect.add(decor_at(100, 200));
    effect.update(0.5f);
    ASSERT_EQ(effect.effect_count(), 1u) << step;
    EXPECT_NEAR(effect.effect_copy(0)->scale(), 1.0f + 25 * 0.03f, 1e-3f) << step;
    effect.update(1.0f);
    EXPECT_EQ(effect.effect_count(), 0u) << step;
  }
}

class DecorAppearingNoFadeTest : public DecorAppearingTest {
 protected:
  DecorAppearingNoFadeTest() : DecorAppearingTest("<decor-appearing-renderer alpha_speed=\"0\" scale_speed=\"2\"/>") {}
};

// A copy that never fades would be drawn for ever: it ends after 10 s.
TEST_F(DecorAppearingNoFadeTest, ACopyThatNeverFadesEndsAfterTenSeconds) {
  effect.add(decor_at(100, 200));
  effect.update(9.9f);
  ASSERT_EQ(effect.effect_count(), 1u);
  EXPECT_EQ(effect.effect_copy(0)->color().alpha, 255);
  EXPECT_NEAR(effect.effect_copy(0)->scale(), 1.0f + 2.0f * 9.9f, 1e-2f) << "the skin's speed";
  effect.update(0.2f);
  EXPECT_EQ(effect.effect_count(), 0u);
}

}  // namespace
}  // namespace corva::tidewell::gui

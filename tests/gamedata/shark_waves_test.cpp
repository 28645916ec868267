/*
 * Checks how a list of shark waves is read from a level document. Each test registers XML through
 * the fixture, loads the list from the sharks node and looks at its size; the first test also
 * copies the waves into plain arrays. Numbering has to start at one and run on without a hole, and
 * a wave's missing attributes read as zero.
 */
#include <gtest/gtest.h>

#include "core/SharkWaves.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "gamedata/beach_document_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;

class SharkWavesTest : public gamedata_test::LevelDocumentTest {};

TEST_F(SharkWavesTest, WavesRunInNumberOrderUpToTheFirstGap) {
  add_level(gamedata_test::xml(
      "<sharks><waves>"
      "<wave. min_n_sharks='1' max_n_sharks='2' time_to_next_wave='30.5'/>"
      "<wave. min_n_sharks='2'/>"
      "</waves></sharks>"));
  // Numbered series are named by their place among their siblings: a third
  // element would be wave.00003, so the gap is made in the document itself.
  corva::kite::property_manager_by_id(manager_id)->create_properties(node("sharks/waves/wave.00004"));
  core::SharkWaves waves(node("sharks"), manager_id);
  ASSERT_TRUE(waves.load());
  ASSERT_EQ(waves.size(), 2u);

  core::SharkWave copied[5];
  EXPECT_EQ(waves.copy_to(copied, 5), 2u);
  EXPECT_EQ(copied[0].min_n_sharks, 1u);
  EXPECT_EQ(copied[0].max_n_sharks, 2u);
  EXPECT_EQ(copied[0].time_to_next_wave, 30.5f);
  EXPECT_EQ(copied[1].min_n_sharks, 2u);
  EXPECT_EQ(copied[1].max_n_sharks, 0u);
  EXPECT_EQ(copied[1].time_to_next_wave, 0.0f);

  // An array shorter than the list bounds the copy: two waves are loaded, room is given for 1, so
  // one is written and 1 is returned.
  core::SharkWave one[1];
  EXPECT_EQ(waves.copy_to(one, 1), 1u);
  EXPECT_EQ(one[0].max_n_sharks, 2u);
}

TEST_F(SharkWavesTest, WithoutAFirstWaveTheListIsEmpty) {
  // An element of another name is no first wave, yet load still succeeds, so an empty list is not
  // an error.
  add_level(gamedata_test::xml("<sharks><waves><other min_n_sharks='1'/></waves></sharks>"));
  core::SharkWaves waves(node("sharks"), manager_id);
  ASSERT_TRUE(waves.load());
  EXPECT_EQ(waves.size(), 0u);
}

}  // namespace

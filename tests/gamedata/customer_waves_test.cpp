/*
 * Checks how the customers section of a level gives the probability of each customer kind and the
 * list of waves. A test passes the section to load, which adds it to a level document, builds the
 * fixture's CustomerWaves from that node and loads it. Waves are then read by copying them into an
 * array that the caller supplies.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CustomerWaves.hpp"
#include "gamedata/level_document_fixture.hpp"
#include "logic/CustomerKind.hpp"

namespace {

using corva::tidewell::core::CustomerWave;
using corva::tidewell::core::CustomerWaves;
using gamedata_test::LevelDocumentTest;
namespace logic = corva::tidewell::logic;

class CustomerWavesTest : public LevelDocumentTest {
 protected:
  // The level is added first, because the node name and manager id passed to the constructor refer
  // to it.
  CustomerWaves& load(const std::string& customers) {
    add_level(customers);
    waves = std::make_unique<CustomerWaves>(node("customers"), manager_id);
    EXPECT_TRUE(waves->load());
    return *waves;
  }

  std::unique_ptr<CustomerWaves> waves;
};

TEST_F(CustomerWavesTest, KindsWithoutAProbabilityAnswerZero) {
  const CustomerWaves& customers = load("<customers><probability girl=\"0.75\" boy=\"0.25\"/></customers>");
  for (int kind = 0; kind < logic::customer_kind_count; ++kind) {
    const float expected = kind == logic::customer_girl ? 0.75f : kind == logic::customer_boy ? 0.25f : 0.0f;
    EXPECT_FLOAT_EQ(customers.probability(kind), expected) << logic::name_of(logic::CustomerKind(kind));
  }
  // A kind outside the range is answered with zero too, not with an error.
  EXPECT_FLOAT_EQ(customers.probability(-1), 0.0f);
  EXPECT_EQ(customers.waves_size(), 0u);
}

TEST_F(CustomerWavesTest, WavesKeepDocumentOrderAndCopyUpToTheCapacity) {
  const CustomerWaves& customers =
      load("<customers><waves>"
           "<wave. min_n_customers=\"1\" max_n_customers=\"2\" time_to_next_wave=\"12\"/>"
           "<wave. min_n_customers=\"-1\" time_to_next_wave=\"14.5\"/>"
           "<wave. time_to_next_wave=\"16\"/>"
           "</waves></customers>");
  ASSERT_EQ(customers.waves_size(), 3u);

  CustomerWave first[1];
  // The result is the number copied, not the number stored: three waves exist, but the array has
  // room for one.
  EXPECT_EQ(customers.waves(first, 1), 1u);
  EXPECT_EQ(first[0].min_n_customers, 1u);
  EXPECT_EQ(first[0].max_n_customers, 2u);
  EXPECT_FLOAT_EQ(first[0].time_to_next_wave, 12.0f);

  CustomerWave all[5];
  // With room for five, the three stored waves are copied and three is returned; the last two
  // entries are not looked at.
  EXPECT_EQ(customers.waves(all, 5), 3u);
  EXPECT_EQ(all[1].min_n_customers, 4294967295u);  // minus one, stored unsigned
  EXPECT_EQ(all[1].max_n_customers, 0u);
  EXPECT_FLOAT_EQ(all[1].time_to_next_wave, 14.5f);
  EXPECT_EQ(all[2].min_n_customers, 0u);
  EXPECT_EQ(all[2].max_n_customers, 0u);
}

TEST_F(CustomerWavesTest, AGapInTheWaveNumbersEndsTheList) {
  // Number 3 is missing, so the wave numbered 4 is not reached and two remain.
  const CustomerWaves& customers = load(
      "<customers><waves>"
      "<wave.00001 min_n_customers=\"1\"/><wave.00002 min_n_customers=\"2\"/><wave.00004 min_n_customers=\"4\"/>"
      "</waves></customers>");
  EXPECT_EQ(customers.waves_size(), 2u);
}

}  // namespace

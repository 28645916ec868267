// The session's game data and lookups over the sample content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/LevelInfo.hpp"
#include "core/LevelKind.hpp"
#include "core/SpritesDescriptor.hpp"
#include "logic/BuildingKind.hpp"
#include "session/sample_session.hpp"

namespace {

namespace core = corva::tidewell::core;
using session_test::failure_of;

// Checks the lookups that depend on loaded game data alone: beaches, levels, buildings, decors and
// sprites, by id and by position. The sample session loads that data in its constructor, so most
// tests ask straight away without logging anyone in. Failing lookups raise exceptions, and
// failure_of turns these into texts that are compared letter for letter, so rewording a message
// breaks a test. The last test logs in a player to follow the current profile and the state
// controller being set and reset.
class SessionGameData : public ::testing::Test {
 protected:
  session_test::SampleSession sample_;
  core::Session& session_ = sample_.session;
};

TEST_F(SessionGameData, BeachesInListingOrder) {
  // Stops here on a wrong count, since the checks below take the beach at position 1.
  ASSERT_EQ(session_.beaches_size(), 2u);
  EXPECT_EQ(session_.first_beach_id(), "driftwood-cove");
  EXPECT_EQ(session_.beach_at(1)->id(), "lantern-bay");
  EXPECT_EQ(session_.beach("lantern-bay"), session_.beach_at(1));
  EXPECT_EQ(session_.beach_index("lantern-bay"), 1u);

  // Positions start at 0, so 2 is the first one past the two beaches.
  EXPECT_EQ(failure_of([&] { session_.beach_at(2); }), "Attempt to take non-existent beach descriptor");
  EXPECT_EQ(failure_of([&] { session_.beach("nowhere"); }), "Attempt to take non-existent beach");
  EXPECT_EQ(failure_of([&] { session_.beach_index("nowhere"); }), "Attempt to take non-existent beach descriptor");
}

TEST_F(SessionGameData, LevelsOfABeach) {
  EXPECT_EQ(session_.levels_size("driftwood-cove"), 5u);
  EXPECT_EQ(session_.levels_size("lantern-bay"), 4u);
  // Ids count from 1 and positions from 0, hence level-03 at 2.
  EXPECT_EQ(session_.level_index("driftwood-cove", "level-03"), 2);
  EXPECT_EQ(session_.level("driftwood-cove", 2).kind(), core::level_search);
  EXPECT_EQ(session_.level_descriptor("driftwood-cove", "level-03").descriptor(),
            session_.level("driftwood-cove", 2).descriptor());
  EXPECT_EQ(session_.next_level_id("driftwood-cove", "level-01"), "level-02");
  // Having no next level is an ordinary answer, not an exception, so callers must check the result
  // before using it as a level id.
  EXPECT_EQ(session_.next_level_id("driftwood-cove", "level-05"), "");

  // An unknown id fails with the same message as a position past the end.
  EXPECT_EQ(failure_of([&] { session_.level_index("driftwood-cove", "level-99"); }),
            "Attempt to take level on invalid index");
  EXPECT_EQ(failure_of([&] { session_.level("driftwood-cove", 5); }), "Attempt to take level on invalid index");
}

TEST_F(SessionGameData, BuildingAndDecorLookups) {
  EXPECT_EQ(session_.building_descriptor("snack-hut")->kind(), corva::tidewell::logic::building_food);
  EXPECT_EQ(session_.find_building_descriptor("snack-hut"), session_.building_descriptor("snack-hut"));
  // The two lookups differ on an unknown id: this one returns null, the other raises an exception
  // that names the id.
  EXPECT_EQ(session_.find_building_descriptor("nope"), nullptr);
  EXPECT_EQ(failure_of([&] { session_.building_descriptor("nope"); }),
            "Attempt to take non-existent building descriptor: nope");
  EXPECT_NE(session_.decor_descriptor("cove-flower-bed"), nullptr);
}

TEST_F(SessionGameData, SpritesLoadOnTheFirstAskAndStayCached) {
  const auto sprites = session_.sprites_descriptor("driftwood-cove");
  ASSERT_NE(sprites, nullptr);
  EXPECT_EQ(sprites->n_sprites(), 5);
  // Compares the pointers, not the contents: a second load would give an equal but different
  // object.
  EXPECT_EQ(session_.sprites_descriptor("driftwood-cove"), sprites);
  // The cache is kept apart by beach. The bay's 6 sprites show that it was not handed the cove's
  // 5.
  EXPECT_EQ(session_.sprites_descriptor("lantern-bay")->n_sprites(), 6);
}

TEST_F(SessionGameData, ProfileResetTellsNobody) {
  auto spy = std::make_shared<session_test::StateControllerSpy>();
  session_.set_state_controller(spy);
  EXPECT_EQ(session_.state_controller(), spy);
  EXPECT_FALSE(session_.has_current_profile());

  const auto profile = sample_.log_in("Ann");
  EXPECT_TRUE(session_.has_current_profile());
  EXPECT_EQ(session_.current_profile(), profile);
  // Taken as a baseline after the log-in, so the check below measures the reset alone, however
  // many calls the log-in made.
  const int told = spy->profile_changes + spy->level_changes;

  session_.reset_current_profile();
  EXPECT_FALSE(session_.has_current_profile());
  EXPECT_EQ(spy->profile_changes + spy->level_changes, told);

  // Leaves the session without a controller, a state it accepts: the level tests update it that
  // way.
  session_.reset_state_controller();
  EXPECT_EQ(session_.state_controller(), nullptr);
}

}  // namespace

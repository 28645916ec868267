// The named places of a beach: the sample content's, and the numbered lists,
// gaps, missing groups and live edits of a document written for the test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "session/sample_session.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::PositionsNavigator;
using Position = PositionsNavigator::Position;
using Offset = PositionsNavigator::Offset;

// Asks a navigator for the named places of one beach and compares them with known content. Each
// test opens a sample session, makes a navigator for a beach, calls load() and only then puts its
// questions. The sample content covers ordinary answers and refusals, a replacement document
// covers gaps and missing groups, and the last test edits a property behind a navigator that is
// already loaded.
TEST(PositionsNavigator, AnswersTheSampleBeachesPlaces) {
  session_test::SampleSession sample;
  PositionsNavigator cove(sample.session, session_test::cove);
  cove.load();
  EXPECT_EQ(cove.seller_default_position(), Position(512, 470));
  EXPECT_EQ(cove.customer_shower_position(), Position(150, 430));
  EXPECT_EQ(cove.customer_scared_exit_position(), Position(40, 700));
  EXPECT_EQ(cove.cleaning_robot_parking_position(), Position(980, 700));
  EXPECT_EQ(cove.cleaning_woman_parking_position(), Position(24, 480));
  // The count is asserted, not just expected, so the test stops here if it is wrong; indices start
  // at 0, which makes 2 the last valid one.
  ASSERT_EQ(cove.customer_exit_positions_count(), 3u);
  EXPECT_EQ(cove.customer_exit_position(2), Position(520, 755));
  ASSERT_EQ(cove.seller_idle_positions_count(), 3u);
  EXPECT_EQ(cove.seller_idle_position(0), Position(470, 480));
  ASSERT_EQ(cove.positions_count("changing-booth"), 2u);
  // Index 1 is the second customer place at the booth. Parking places are float offsets, while the
  // other places are whole-number positions.
  EXPECT_EQ(cove.customer_parking_offset("changing-booth", 1), Offset(30.0f, 60.0f));
  EXPECT_EQ(cove.seller_parking_offset("towel-mat"), Offset(46.0f, 18.0f));
  EXPECT_EQ(cove.special_action_start_position("diving"), Position(900, 200));
  // A kind the beach does not place starts at the origin.
  EXPECT_EQ(cove.special_action_start_position("aquapark"), Position(0, 0));

  PositionsNavigator bay(sample.session, session_test::bay);
  bay.load();
  EXPECT_EQ(bay.seller_default_position(), Position(500, 450));
  // The same kind that gives the origin for the cove has a real place here, so the answer depends
  // on the beach and not on the kind alone.
  EXPECT_EQ(bay.special_action_start_position("aquapark"), Position(880, 400));
}

TEST(PositionsNavigator, RefusesPlacesThatDoNotExist) {
  session_test::SampleSession sample;
  PositionsNavigator navigator(sample.session, session_test::cove);
  navigator.load();
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // Index 3 is the first one past the end of both three-entry lists. A known building with too
  // high an index and an unknown building raise the same customer message.
  const Case cases[] = {
      {[&] { navigator.seller_idle_position(3); }, "Attempt to take non-existent seller idle position"},
      {[&] { navigator.customer_exit_position(3); }, "Attempt to take non-existent customer exit position"},
      {[&] { navigator.customer_parking_offset("towel-mat", 1); },
       "Attempt to take non-existent customer parking position"},
      {[&] { navigator.customer_parking_offset("no-such-building", 0); },
       "Attempt to take non-existent customer parking position"},
      {[&] { navigator.seller_parking_offset("no-such-building"); },
       "Attempt to take non-existent seller parking position"},
  };
  for (const Case& c : cases) EXPECT_EQ(session_test::failure_of(c.call), c.message);
  // Asking for a count is the gentle way to probe: an unknown building gives 0 here, while the
  // offset calls above raise for it.
  EXPECT_EQ(navigator.positions_count("no-such-building"), 0u);
}

// The sample beach's navigator replaced: gaps in both kinds of numbered
// lists, a building without customer groups and one without any group.
const char edited_document[] = R"(<?xml version="1.0" encoding="windows-1251"?>

<root><beaches><driftwood-cove>
  <positions-navigator seller_default_position="1; 2">
    <special-action-start-position><diving position="10; 20"/></special-action-start-position>
    <parking-positions>
      <changing-booth>
        <customer.00001 offset="-1; 1"/>
        <customer.00002 offset="-2; 2"/>
        <customer.00004 offset="-4; 4"/>
        <seller offset="7; 8"/>
      </changing-booth>
      <towel-mat><seller offset="3; 4"/></towel-mat>
    </parking-positions>
    <customer-exit-positions position0="5; 5"/>
    <seller-idle-positions position0="0; 1" position1="1; 1" position3="3; 1"/>
  </positions-navigator>
</driftwood-cove></beaches></root>
)";

TEST(PositionsNavigator, NumberedListsEndAtTheFirstGap) {
  // The callback gets the sample's folder and overwrites the navigator document there, so the
  // session and navigator made afterwards work from the edited one.
  session_test::SampleSession sample([](const std::string& folder) {
    test_support::write_file(folder + "/xml/positions-navigator.xml", edited_document);
  });
  PositionsNavigator navigator(sample.session, session_test::cove);
  navigator.load();
  // The groups are numbered 1, 2 and 4, so counting stops at the missing 3 and the fourth is never
  // reached.
  ASSERT_EQ(navigator.positions_count("changing-booth"), 2u);
  // The document numbers customers from 1 and the call from 0, so index 1 answers customer.00002.
  EXPECT_EQ(navigator.customer_parking_offset("changing-booth", 1), Offset(-2.0f, 2.0f));
  EXPECT_EQ(navigator.seller_parking_offset("changing-booth"), Offset(7.0f, 8.0f));
  // These attributes are numbered from 0: position0 and position1 count, position2 is missing, and
  // so position3 is left out.
  EXPECT_EQ(navigator.seller_idle_positions_count(), 2u);
  EXPECT_EQ(navigator.customer_exit_positions_count(), 1u);

  // No customer group: no offsets, but the seller's still answers.
  EXPECT_EQ(navigator.positions_count("towel-mat"), 0u);
  EXPECT_EQ(navigator.seller_parking_offset("towel-mat"), Offset(3.0f, 4.0f));
  // A building of the catalogue that the beach leaves out: (0, 0).
  EXPECT_EQ(navigator.positions_count("deck-chair"), 0u);
  // Unlike an unknown name, which raises, a building that the catalogue has but the beach omits
  // gets a zero offset.
  EXPECT_EQ(navigator.seller_parking_offset("deck-chair"), Offset(0.0f, 0.0f));
  // A named point left out reads (0, 0).
  EXPECT_EQ(navigator.customer_shower_position(), Position(0, 0));
  // The sample's own value is (512, 470), so this also proves that the replacement document is the
  // one in use.
  EXPECT_EQ(navigator.seller_default_position(), Position(1, 2));
}

// Checks that the navigator follows its properties after loading: the edit comes after load(),
// which is not called again, and the next question must already give the new place.
TEST(PositionsNavigator, AnEditedSpecialActionStartMovesAtOnce) {
  session_test::SampleSession sample;
  PositionsNavigator navigator(sample.session, session_test::cove);
  navigator.load();
  // The group name is the chain of elements in the document, from the root down to the one that
  // holds the position attribute.
  const std::string group = "root/beaches/driftwood-cove/positions-navigator/special-action-start-position/diving";
  corva::kite::KitePropertyManager* manager = corva::kite::property_manager_by_id("positions-navigator");
  ASSERT_NE(manager, nullptr);
  corva::properties::Properties* properties = manager->find_properties(group);
  ASSERT_NE(properties, nullptr);
  // Positions are written as text with a semicolon between x and y, the same form as in the
  // document; the sample's value before this is (900, 200).
  properties->find_property("position")->set_value("33; 44");
  EXPECT_EQ(navigator.special_action_start_position("diving"), Position(33, 44));
}

}  // namespace

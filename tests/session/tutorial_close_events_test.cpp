/*
 * Checks how a tutorial action's close event gets from the document to the decision to close. A
 * name becomes a kind, the kind's factory makes a data object, the object reads its attributes
 * from the action's "close-event" element, and TutorialAction::is_closed_by compares what the
 * action waits for with what was reported. The factories must be registered before data is made by
 * kind; loading into an object built directly does not need them. An item kind of -1 stands for an
 * item left open, both when read and when matched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/TutorialAction.hpp"
#include "core/TutorialCloseEventLifetime.hpp"
#include "core/TutorialCloseEventOfItem.hpp"
#include "core/TutorialCloseEventPlain.hpp"
#include "core/tutorial_close_event_factories.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "logic/ItemKind.hpp"
#include "session/tutorial_document.hpp"

namespace corva::tidewell::core {
namespace {

using logic::item_cocktail;
using logic::item_juice;

// Returns the message of the error raised for the name, or "no failure" when the name is accepted,
// so a failed comparison shows which of the two happened. An exception not derived from
// std::runtime_error is not caught and fails the test by itself.
std::string failure_of(const std::string& name) {
  try {
    tutorial_close_event_type_of(name);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no failure";
}

// Besides the names, this pins the numbers: the table stands in the order of the ids, from 0 for
// the screen change to 17 for the selected perk.
TEST(TutorialCloseEventId, EveryDocumentNameGivesItsKind) {
  const struct {
    const char* name;
    TutorialCloseEventId kind;
  } table[] = {
      {"close-event-screen-changed", close_event_screen_changed},
      {"close-event-walking-customer-selected", close_event_walking_customer_selected},
      {"close-event-upgrade-selected", close_event_upgrade_selected},
      {"close-event-customer-order-selected", close_event_customer_order_selected},
      {"close-event-trash-selected", close_event_trash_selected},
      {"close-event-recycle-bin-selected", close_event_recycle_bin_selected},
      {"close-event-building-selected", close_event_building_selected},
      {"close-event-building-item-selected", close_event_building_item_selected},
      {"close-event-upgrades-screen-open", close_event_upgrades_screen_open},
      {"close-event-campaign-play-button-selected", close_event_campaign_play_button_selected},
      {"close-event-shark-dived", close_event_shark_dived},
      {"close-event-left-mouse-button-pressed", close_event_left_mouse_button_pressed},
      {"close-event-hint-selected", close_event_hint_selected},
      {"close-event-lifetime", close_event_lifetime},
      {"close-event-decors-upgrade-tab-selected", close_event_decors_upgrade_tab_selected},
      {"close-event-perks-button-selected", close_event_perks_button_selected},
      {"close-event-self-closed", close_event_self_closed},
      {"close-event-perk-selected", close_event_perk_selected},
  };
  int expected_id = 0;
  for (const auto& entry : table) {
    // Counts along with the rows, so a kind added in the middle or two kinds swapped fails here
    // even if its name is still found.
    EXPECT_EQ(entry.kind, expected_id++) << entry.name;
    EXPECT_EQ(tutorial_close_event_type_of(entry.name), entry.kind) << entry.name;
  }
}

TEST(TutorialCloseEventId, UnknownNamesRaise) {
  // Near misses: other letter case, an empty name and a trailing space. Names are matched exactly
  // and not trimmed, and the message quotes the name as given, which makes the stray space
  // visible.
  for (const std::string name : {"close-event-LIFETIME", "Close-event-lifetime", "", "close-event-lifetime "}) {
    EXPECT_EQ(failure_of(name), "Attempt to take non-existent tutorial close event id by its name: '" + name + "'");
  }
}

// The class each kind's factory makes, with its default data.
TEST(TutorialCloseEventFactories, MakeDefaultDataOfEveryKindButScreenChange) {
  // The matching test below registers them too, so that either can run alone. In a full run this
  // happens twice in one process, and the second time must do no harm.
  register_tutorial_close_event_factories();
  const struct {
    TutorialCloseEventId kind;
    // Held by reference because std::type_info cannot be copied. The objects typeid refers to last
    // until the program ends.
    const std::type_info& data_class;
  } table[] = {
      {close_event_walking_customer_selected, typeid(TutorialCloseEventWalkingCustomerSelected)},
      {close_event_upgrade_selected, typeid(TutorialCloseEventUpgradeSelected)},
      {close_event_customer_order_selected, typeid(TutorialCloseEventCustomerOrderSelected)},
      {close_event_trash_selected, typeid(TutorialCloseEventTrashSelected)},
      {close_event_recycle_bin_selected, typeid(TutorialCloseEventRecycleBinSelected)},
      {close_event_building_selected, typeid(TutorialCloseEventBuildingSelected)},
      {close_event_building_item_selected, typeid(TutorialCloseEventBuildingItemSelected)},
      {close_event_upgrades_screen_open, typeid(TutorialCloseEventUpgradesScreenOpen)},
      {close_event_campaign_play_button_selected, typeid(TutorialCloseEventCampaignPlayButtonSelected)},
      {close_event_shark_dived, typeid(TutorialCloseEventSharkDived)},
      {close_event_left_mouse_button_pressed, typeid(TutorialCloseEventLeftMouseButtonPressed)},
      {close_event_hint_selected, typeid(TutorialCloseEventHintSelected)},
      {close_event_lifetime, typeid(TutorialCloseEventLifetime)},
      {close_event_decors_upgrade_tab_selected, typeid(TutorialCloseEventDecorsUpgradeTabSelected)},
      {close_event_perks_button_selected, typeid(TutorialCloseEventPerksButtonSelected)},
      {close_event_self_closed, typeid(TutorialCloseEventSelfClosed)},
      {close_event_perk_selected, typeid(TutorialCloseEventPerkSelected)},
  };
  for (const auto& entry : table) {
    const std::shared_ptr<TutorialCloseEventData> data = make_tutorial_close_event_data(entry.kind);
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(data, nullptr) << entry.kind;
    // typeid applied to a reference to a polymorphic object gives the class that was really made,
    // not the base class the pointer names.
    const TutorialCloseEventData& object = *data;
    EXPECT_EQ(typeid(object), entry.data_class) << entry.kind;
    EXPECT_EQ(data->lifetime(), 0.0f) << entry.kind;
    // Compares addresses: two calls for one kind must not share an object, or item kinds loaded
    // for one action would show up in another.
    EXPECT_NE(make_tutorial_close_event_data(entry.kind), data) << "a new object each time";
  }
  // A screen change carries no data, so its events are built with a null pointer and code handling
  // events has to expect one.
  EXPECT_EQ(make_tutorial_close_event_data(close_event_screen_changed), nullptr);
  // The kinds end at 17, so 18 is the first value past them. It gives null and does not raise,
  // unlike an unknown name.
  EXPECT_EQ(make_tutorial_close_event_data(static_cast<TutorialCloseEventId>(18)), nullptr);

  // The static cast relies on the class compared for this kind in the loop above.
  const auto order = std::static_pointer_cast<TutorialCloseEventCustomerOrderSelected>(
      make_tutorial_close_event_data(close_event_customer_order_selected));
  EXPECT_EQ(order->item_kind(), -1);
}

// The attributes of each action's "/close-event" element.
class TutorialCloseEventLoading : public ::testing::Test {
 protected:
  // For example, element("untimed", "id=\"close-event-lifetime\"") gives an element named untimed
  // with one close-event inside it.
  static std::string element(const std::string& action, const std::string& attributes) {
    return "<" + action + "><close-event " + attributes + "/></" + action + ">";
  }

  // The path must follow the nesting TutorialDocument writes: root, tutorial, actions, then the
  // action's own element.
  static std::string holder_name(const std::string& action) { return "root/tutorial/actions/" + action + "/close-event"; }

  // Starts from default data, so an attribute missing in the document leaves the default value to
  // be seen. An error raised by load passes through to the caller.
  template <class Data>
  static Data loaded(const std::string& action) {
    Data data;
    kite::KitePropertyHolder holder(holder_name(action), kite::common_property_manager_id);
    EXPECT_TRUE(data.load(holder));
    return data;
  }

  // Published when the fixture is built, so the elements are there before a test body calls
  // loaded.
  session_test::TutorialDocument document{
      element("timed", "id=\"close-event-lifetime\" lifetime=\"5.5\"") +
      element("untimed", "id=\"close-event-lifetime\"") +
      element("any-order", "id=\"close-event-customer-order-selected\" item_id=\"\"") +
      element("juice-order", "id=\"close-event-customer-order-selected\" item_id=\"juice\"") +
      element("no-item", "id=\"close-event-building-item-selected\"") +
      element("pizza", "id=\"close-event-building-item-selected\" item_id=\"pizza\"") +
      element("shark", "id=\"close-event-shark-dived\" lifetime=\"3\" item_id=\"juice\"")};
};

TEST_F(TutorialCloseEventLoading, LifetimeKindReadsItsSeconds) {
  // Both elements have the same id; the attribute alone makes the difference, and 0 is what an
  // absent lifetime reads as.
  EXPECT_FLOAT_EQ(loaded<TutorialCloseEventLifetime>("timed").lifetime(), 5.5f);
  EXPECT_EQ(loaded<TutorialCloseEventLifetime>("untimed").lifetime(), 0.0f);
  // An absent lifetime is not written into the document as a default.
  const properties::Properties* group = kite::common_property_manager()->find_properties(holder_name("untimed"));
  // The group must exist, or the missing property below would prove nothing.
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->find_property("lifetime"), nullptr);
}

TEST_F(TutorialCloseEventLoading, ItemKindsReadTheItemName) {
  // An empty item_id reads like an absent one: both give -1.
  EXPECT_EQ(loaded<TutorialCloseEventCustomerOrderSelected>("any-order").item_kind(), -1);
  EXPECT_EQ(loaded<TutorialCloseEventCustomerOrderSelected>("juice-order").item_kind(), item_juice);
  EXPECT_EQ(loaded<TutorialCloseEventBuildingItemSelected>("no-item").item_kind(), -1);
  try {
    // Only a non-empty name is looked up, so a wrong item in the document is reported at loading
    // and not taken for "any item".
    loaded<TutorialCloseEventBuildingItemSelected>("pizza");
    ADD_FAILURE() << "an unknown item name must raise";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Attempt to take non-existent item kind by item name: 'pizza'");
  }
}

TEST_F(TutorialCloseEventLoading, OtherKindsReadNothing) {
  // The element does have lifetime="3" and an item_id, and neither reaches data of a kind without
  // such attributes.
  EXPECT_EQ(loaded<TutorialCloseEventSharkDived>("shark").lifetime(), 0.0f);
}

// Needs the factories registered. For the screen change it would give null data, as the table
// below writes out by hand.
TutorialCloseEvent event(TutorialCloseEventId kind) { return {make_tutorial_close_event_data(kind), kind}; }

// Built without the factory, whose default data could carry no item but -1.
TutorialCloseEvent order_event(int item_kind) {
  return {std::make_shared<TutorialCloseEventCustomerOrderSelected>(item_kind), close_event_customer_order_selected};
}

TutorialCloseEvent building_item_event(int item_kind) {
  return {std::make_shared<TutorialCloseEventBuildingItemSelected>(item_kind), close_event_building_item_selected};
}

// The relation is one-sided: an action waiting for its lifetime is closed by a self-closed event,
// but one waiting for self-closed is not closed by a lifetime.
TEST(TutorialCloseEventMatching, Examples) {
  register_tutorial_close_event_factories();
  const struct {
    const char* what;
    // What the action is built with; the next field is the event that arrives. An item kind of -1
    // here widens the item and not the kind, so "any order" still refuses a building item.
    TutorialCloseEvent action_waits_for;
    TutorialCloseEvent reported;
    bool closes;
  } cases[] = {
      {"any order, order of some kind", order_event(-1), order_event(item_cocktail), true},
      {"order of k, order of k", order_event(item_juice), order_event(item_juice), true},
      {"order of k, order of another kind", order_event(item_juice), order_event(item_cocktail), false},
      {"any order, building item", order_event(-1), building_item_event(-1), false},
      {"building item of k, of another kind", building_item_event(item_juice), building_item_event(item_cocktail), false},
      {"building item of k, of k", building_item_event(item_juice), building_item_event(item_juice), true},
      {"order kind carrying another class's data", order_event(-1),
       TutorialCloseEvent{std::make_shared<TutorialCloseEventBuildingItemSelected>(item_juice),
                          close_event_customer_order_selected},
       false},
      {"lifetime, lifetime", event(close_event_lifetime), event(close_event_lifetime), true},
      {"lifetime, self-closed", event(close_event_lifetime), event(close_event_self_closed), true},
      {"self-closed, lifetime", event(close_event_self_closed), event(close_event_lifetime), false},
      {"shark dived, shark dived", event(close_event_shark_dived), event(close_event_shark_dived), true},
      {"shark dived, hint selected", event(close_event_shark_dived), event(close_event_hint_selected), false},
      {"shark dived, screen change", event(close_event_shark_dived), TutorialCloseEvent{nullptr, close_event_screen_changed},
       false},
  };
  // The case with an order kind and building item data must not close even though the kinds agree
  // and the item is left open, so matching has to check the class of the data as well.
  for (const auto& c : cases) {
    const TutorialAction action("hint", false, "", c.action_waits_for);
    EXPECT_EQ(action.is_closed_by(c.reported), c.closes) << c.what;
  }
}

}  // namespace
}  // namespace corva::tidewell::core

/*
 * Checks the tutorial action: the values it keeps, the lifetime it reports and above all which
 * reported events close it. Small data classes stand in for the payloads of close events, and
 * helper functions wrap them into events and actions so that each case fits on one line. An action
 * closes when the kinds agree and its own data accepts the reported data, with one extra rule for
 * actions that wait for a lifetime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TutorialAction.hpp"

namespace {

using namespace corva::tidewell::core;

// Close-event data as the tutorial's kinds have it: most accept any data of
// their kind, the item kinds only their item (-1: any), and the lifetime kind
// carries its seconds.
class AnyData : public TutorialCloseEventData {
 public:
  explicit AnyData(float lifetime = 0) { lifetime_ = lifetime; }
  bool matches(const TutorialCloseEventData&) const override { return true; }
};

class ItemData : public TutorialCloseEventData {
 public:
  explicit ItemData(int item) : item_(item) {}
  bool matches(const TutorialCloseEventData& other) const override {
    // The cast is unchecked, so it holds only if both events carry item data. That relies on the
    // action comparing kinds before it asks the data; the table's case with an item of another
    // kind covers this, since -1 would otherwise accept it.
    return item_ == -1 || item_ == static_cast<const ItemData&>(other).item_;
  }

 private:
  int item_;
};

// The default argument is evaluated at each call, so events made without data never share one
// payload.
TutorialCloseEvent event(TutorialCloseEventId kind, std::shared_ptr<TutorialCloseEventData> data = std::make_shared<AnyData>()) {
  return TutorialCloseEvent{std::move(data), kind};
}

TutorialCloseEvent item_event(TutorialCloseEventId kind, int item) { return event(kind, std::make_shared<ItemData>(item)); }

TutorialAction action_closing_on(const TutorialCloseEvent& close_event) {
  return TutorialAction("hint", false, "", close_event);
}

TEST(TutorialAction, KeepsWhatItWasMadeWith) {
  const TutorialAction action("build-lounge", true, "first-hint", event(close_event_trash_selected));
  EXPECT_EQ(action.id(), "build-lounge");
  EXPECT_TRUE(action.need_highlight_buildings_items());
  EXPECT_EQ(action.open_condition(), "first-hint");
  EXPECT_EQ(action_closing_on(event(close_event_trash_selected)).open_condition(), "");
  EXPECT_FALSE(action_closing_on(event(close_event_trash_selected)).need_highlight_buildings_items());
}

TEST(TutorialAction, LifetimeIsTheCloseEventsSeconds) {
  EXPECT_FLOAT_EQ(action_closing_on(event(close_event_lifetime, std::make_shared<AnyData>(5.5f))).lifetime(), 5.5f);
  // For a kind other than lifetime the answer is zero seconds, not an absent value.
  EXPECT_FLOAT_EQ(action_closing_on(event(close_event_trash_selected)).lifetime(), 0.0f);
}

TEST(TutorialAction, ClosingEvents) {
  // The rule for lifetimes runs one way: an action waiting for its lifetime is closed by a
  // self-closed report, but one waiting for self-closed is not closed by a lifetime report. The
  // last case has null as its data, which must be turned down without being dereferenced.
  const struct {
    const char* what;
    TutorialCloseEvent waits_for;
    TutorialCloseEvent reported;
    bool closes;
  } cases[] = {
      {"same kind", event(close_event_shark_dived), event(close_event_shark_dived), true},
      {"other kind", event(close_event_shark_dived), event(close_event_hint_selected), false},
      {"lifetime on self-closed", event(close_event_lifetime, std::make_shared<AnyData>(3)), event(close_event_self_closed), true},
      {"lifetime on lifetime", event(close_event_lifetime, std::make_shared<AnyData>(3)), event(close_event_lifetime), true},
      {"self-closed on lifetime", event(close_event_self_closed), event(close_event_lifetime), false},
      {"any item", item_event(close_event_building_item_selected, -1), item_event(close_event_building_item_selected, 7), true},
      {"its item", item_event(close_event_building_item_selected, 5), item_event(close_event_building_item_selected, 5), true},
      {"another item", item_event(close_event_building_item_selected, 5), item_event(close_event_building_item_selected, 6), false},
      {"item of another kind", item_event(close_event_customer_order_selected, -1), item_event(close_event_building_item_selected, 5), false},
      {"event without data", item_event(close_event_customer_order_selected, 5), event(close_event_customer_order_selected, nullptr), false},
  };
  for (const auto& c : cases) EXPECT_EQ(action_closing_on(c.waits_for).is_closed_by(c.reported), c.closes) << c.what;
}

TEST(TutorialAction, SharesItsCloseEventsData) {
  auto data = std::make_shared<AnyData>(2);
  {
    const TutorialAction action = action_closing_on(event(close_event_lifetime, data));
    // One owner is the local pointer and the other is the event kept in the action. The temporary
    // events are gone by now, so a count above 2 would mean an extra copy is held.
    EXPECT_EQ(data.use_count(), 2);
  }
  EXPECT_EQ(data.use_count(), 1);
}

}  // namespace

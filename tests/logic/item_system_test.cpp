/*
 * Checks the container that holds items for buildings, staff and customers. Adding is all or
 * nothing against the capacity, and removal skips items whose ItemNormalProperty marks them as
 * retained. The tests mostly compare the names held, in order, after each change. A change counter
 * lets a holder notice that the contents may differ since it last looked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "logic/Item.hpp"
#include "logic/ItemNormalProperty.hpp"
#include "logic/ItemSystem.hpp"

namespace {

using namespace corva::tidewell::logic;

std::shared_ptr<Item> item(const std::string& name, bool retained = false) {
  auto made = std::make_shared<Item>(name);
  // Retention lives in the property and not in the item, so each helper item gets one even when it
  // is not retained.
  add_property<ItemNormalProperty>(*made)->set_retained(retained);
  return made;
}

std::vector<std::string> names(const ItemSystem& items) {
  std::vector<std::string> held;
  for (const auto& each : items) held.push_back(each->name());
  return held;
}

TEST(ItemSystem, NewSystemIsUnlimitedAndEmpty) {
  ItemSystem items;
  EXPECT_TRUE(items.empty());
  // A capacity of -1 means no limit, as the hundred adds below show.
  EXPECT_EQ(items.capacity(), -1);
  EXPECT_EQ(items.begin(), nullptr);
  EXPECT_EQ(items.begin(), items.end());
  for (int count = 0; count < 100; ++count) items.add(item("juice"));
  EXPECT_EQ(items.size(), 100u);
}

TEST(ItemSystem, AddsAreAllOrNothingWithinTheCapacity) {
  ItemSystem items;
  items.set_capacity(2);
  items.add(item("juice"));
  const std::shared_ptr<Item> two[] = {item("toy"), item("ski")};
  // One item is held and the capacity is two, so a range of two would make three and is refused
  // whole; a range of one then fits.
  items.add_range(two, 2);
  EXPECT_EQ(names(items), (std::vector<std::string>{"juice"}));
  items.add_range(two, 1);
  EXPECT_EQ(names(items), (std::vector<std::string>{"juice", "toy"}));
  items.add(item("cream"));
  EXPECT_EQ(items.size(), 2u);

  ItemSystem others;
  others.add(item("diving"));
  ItemSystem roomy;
  roomy.add_all(items);
  roomy.add_all(others);
  // Adding another system's items keeps their order and leaves the source as it was.
  EXPECT_EQ(names(roomy), (std::vector<std::string>{"juice", "toy", "diving"}));
  EXPECT_EQ(items.size(), 2u);
}

TEST(ItemSystem, CapacityBelowTheCountRaisesAndStaysSet) {
  ItemSystem empty;
  // Zero is a valid capacity as long as nothing is held.
  EXPECT_NO_THROW(empty.set_capacity(0));

  ItemSystem items;
  items.add(item("juice"));
  try {
    items.set_capacity(0);
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Invariant failed for ItemSystem capacity");
  }
  // The new capacity is stored even though the call throws. The held item stays, and later adds
  // are refused.
  EXPECT_EQ(items.capacity(), 0);
  items.add(item("toy"));
  EXPECT_EQ(names(items), (std::vector<std::string>{"juice"}));
}

TEST(ItemSystem, RetainedItemsAreNeverRemoved) {
  ItemSystem items;
  const auto kept = item("umbrella-open", true);
  const auto sold = item("juice");
  const auto bare = std::make_shared<Item>("trash");  // no property: not retained
  items.add(kept);
  items.add(sold);
  items.add(bare);
  items.add(sold);
  items.remove(kept);
  // This item was added twice, and one call removes both entries.
  items.remove(sold);
  EXPECT_EQ(names(items), (std::vector<std::string>{"umbrella-open", "trash"}));
  // An item without the property counts as not retained, so "trash" goes too.
  items.remove_unretained();
  EXPECT_EQ(names(items), (std::vector<std::string>{"umbrella-open"}));
  EXPECT_EQ(items.count_retained(), 1);
}

TEST(ItemSystem, ChangeCountAdvancesOncePerBatchOfChanges) {
  ItemSystem items;
  EXPECT_EQ(items.change_count(), 1);
  EXPECT_EQ(items.change_count(), 1);
  items.add(item("juice"));
  items.add(item("toy"));
  // Two adds between reads raise the count by one, from 1 to 2, so it tells that something changed
  // and not how much.
  EXPECT_EQ(items.change_count(), 2);
  items.set_capacity(2);
  items.add(item("ski"));  // refused: no change
  EXPECT_EQ(items.change_count(), 2);
  // The count may advance although the contents are the same, so it can only hint at a difference.
  items.remove(item("ski"));  // not held, still a change
  EXPECT_EQ(items.change_count(), 3);
}

TEST(ItemSystem, LookupsAndCopies) {
  ItemSystem items;
  const auto first = item("juice");
  const auto second = item("juice");
  second->set_id("bar-juice");
  items.add(first);
  items.add(second);
  // Two items share the name, and the one added first is returned.
  EXPECT_EQ(items.find("juice"), first);
  EXPECT_EQ(items.find("toy"), nullptr);
  EXPECT_TRUE(items.contains_item(second));
  // Membership goes by object: a new item of the same name is not held.
  EXPECT_FALSE(items.contains_item(item("juice")));
  EXPECT_TRUE(items.contains_id("bar-juice"));
  EXPECT_FALSE(items.contains_id("juice"));

  std::shared_ptr<Item> out[3];
  // With no room nothing is written, and the slot stays null.
  EXPECT_EQ(items.copy_items(out, 0), 0);
  EXPECT_EQ(out[0], nullptr);
  // The result is the number copied, which may be less than the room given.
  EXPECT_EQ(items.copy_items(out, 3), 2);
  EXPECT_EQ(out[1], second);
}

TEST(ItemSystem, PrintsOneNamePerLine) {
  ItemSystem items;
  std::ostringstream empty;
  empty << items;
  // An empty system prints a sentence of its own, without the newline that follows each name
  // otherwise.
  EXPECT_EQ(empty.str(), "Item system is empty");
  items.add(item("juice"));
  items.add(item("toy"));
  std::ostringstream text;
  text << items;
  EXPECT_EQ(text.str(), "juice\ntoy\n");
}

}  // namespace

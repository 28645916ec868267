/*
 * Tests a customer's order from the bottom up: tags make a request, requests make an order, and
 * the order tells what is still wanted. request_for builds a request from tag names, and text_of
 * prints a value so that its text form can be compared. Copies are changed after copying, to show
 * that they share nothing.
 */
#include "logic/CustomerOrder.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "logic/CustomerRequest.hpp"
#include "logic/CustomerRequestTags.hpp"

namespace logic = corva::tidewell::logic;

namespace {

// The names are turned into std::string explicitly because add_tag also takes an item kind.
logic::CustomerRequest request_for(std::initializer_list<const char*> names) {
  logic::CustomerRequestTags tags;
  for (const char* name : names) tags.add_tag(std::string(name));
  return logic::CustomerRequest(tags);
}

// Works for any type with an output operator; here these are the tags and the order.
template <class T>
std::string text_of(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(CustomerRequestTags, KeepsTagsSortedAndJoinsThem) {
  logic::CustomerRequestTags tags;
  EXPECT_TRUE(tags.empty());
  tags.add_tag(std::string("juice"));
  // A tag given as an item kind is stored under its name. It is added second but comes first,
  // because the tags are sorted.
  tags.add_tag(logic::item_cocktail);
  EXPECT_EQ(tags.first_tag(), "cocktail");
  EXPECT_EQ(text_of(tags), "cocktail, juice");
  EXPECT_EQ(tags.item_id(), "");
  tags.set_item_id("bar-1");
  logic::CustomerRequestTags copy = tags;
  copy.add_tag(std::string("beer"));
  // The item id travels with a copy, as the tags do.
  EXPECT_EQ(copy.item_id(), "bar-1");
  EXPECT_EQ(text_of(tags), "cocktail, juice") << "a copy has tags of its own";
}

TEST(CustomerRequest, CopiesAreIndependentAndSwapExchanges) {
  logic::CustomerRequest served = request_for({"sandwich"});
  served.set_served();
  logic::CustomerRequest copy = served;
  EXPECT_TRUE(copy.is_served());
  EXPECT_EQ(copy.requirement().first_tag(), "sandwich");

  logic::CustomerRequest other = request_for({"toy"});
  // Both the tags and the served mark change places. The request that the copy was made from stays
  // as it was.
  copy.swap(other);
  EXPECT_EQ(copy.requirement().first_tag(), "toy");
  EXPECT_FALSE(copy.is_served());
  EXPECT_EQ(other.requirement().first_tag(), "sandwich");
  EXPECT_TRUE(other.is_served());
  EXPECT_TRUE(served.is_served());
  EXPECT_EQ(served.requirement().first_tag(), "sandwich");
}

TEST(CustomerOrder, EmptyOrder) {
  const logic::CustomerOrder order;
  // An empty order answers with -1, null or an empty text instead of failing, so callers can ask
  // without checking first.
  EXPECT_EQ(order.kind(), -1);
  EXPECT_EQ(order.first_request(), nullptr);
  EXPECT_EQ(order.unserved_count(), 0);
  EXPECT_EQ(order.first_item_kind(), -1);
  EXPECT_EQ(order.wanted_tag(), "");
  EXPECT_EQ(text_of(order), "Order is empty\n");
}

TEST(CustomerOrder, CountsAndNamesWhatIsStillWanted) {
  logic::CustomerOrder order(3);
  order.add_request(request_for({"juice", "cocktail"}));
  order.add_request(request_for({"toy"}));
  EXPECT_EQ(order.kind(), 3);
  EXPECT_EQ(order.unserved_count(), 2);
  // The kind follows the first tag in sorted order: cocktail, though juice was named first.
  EXPECT_EQ(order.first_item_kind(), logic::item_cocktail);
  EXPECT_EQ(order.wanted_tag(), "cocktail");
  EXPECT_EQ(text_of(order), "cocktail, juice\ntoy\n");

  order.begin()->set_served();
  EXPECT_EQ(order.unserved_count(), 1);
  EXPECT_EQ(order.wanted_tag(), "cocktail") << "the first request is named even when it is served";
  EXPECT_EQ(order.first_item_kind(), logic::item_cocktail);

  std::next(order.begin())->set_served();
  EXPECT_EQ(order.unserved_count(), 0);
  // The wanted tag becomes empty only when no request is left unserved.
  EXPECT_EQ(order.wanted_tag(), "");

  order.clear();
  EXPECT_EQ(order.first_request(), nullptr);
}

TEST(CustomerOrder, AssignmentCopiesKindAndRequests) {
  logic::CustomerOrder source(3);
  source.add_request(request_for({"souvenir"}));
  logic::CustomerOrder target;
  target = source;
  // Serving the source after the assignment must leave the target's count at 1, which shows that
  // the requests were copied.
  source.begin()->set_served();
  EXPECT_EQ(target.kind(), 3);
  EXPECT_EQ(target.unserved_count(), 1);
}

TEST(CustomerOrder, EdgeRequests) {
  logic::CustomerOrder untagged;
  untagged.add_request(logic::CustomerRequest(logic::CustomerRequestTags()));
  // A request without tags gives the same answers as an empty order.
  EXPECT_EQ(untagged.first_item_kind(), -1);
  EXPECT_EQ(untagged.wanted_tag(), "");

  logic::CustomerOrder unknown;
  unknown.add_request(request_for({"Trash"}));
  // A tag that matches no item kind is an error, unlike a missing one.
  EXPECT_THROW(unknown.first_item_kind(), std::runtime_error);
}

}  // namespace

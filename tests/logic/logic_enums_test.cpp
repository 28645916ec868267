/*
 * Pins the enumerations of the game logic to their names, numbers and stream form. Names are
 * gathered by walking an enumeration from 0 to its end and compared with a full list, so a value
 * added, removed or moved shows up as a difference. Failing lookups run through failure_text,
 * which turns the exception into its message for comparison. The stream test writes a building
 * kind, reads it back from the same buffer, then tries a byte out of range.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/enum_arithmetics.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "logic/LogicEnums.hpp"

namespace {

using namespace corva::tidewell::logic;

// Only std::runtime_error becomes a text; another exception leaves the function and fails the test
// by itself. A call that returns normally gives "no failure", which equals none of the expected
// messages, so a missing throw is noticed too.
std::string failure_text(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no failure";
}

// Every name of an enumeration, walked as callers walk them.
template <class E, class NameOf>
std::vector<std::string> all_names(NameOf name_of_kind) {
  std::vector<std::string> names;
  // Stops before enum_end, so the length of the result checks the number of values as well: twelve
  // names for BuildingKind, the last one for value 11.
  for (E kind = static_cast<E>(0); kind < enum_end(kind); corva::increment_enum(kind)) names.push_back(name_of_kind(kind));
  return names;
}

TEST(LogicEnums, NameTablesInValueOrder) {
  // A generic lambda, because the overloaded name_of cannot be passed as one function; the type of
  // the kind picks the overload inside.
  const auto name = [](auto kind) { return name_of(kind); };
  EXPECT_EQ(all_names<BuildingKind>(name),
            (std::vector<std::string>{"cloakroom", "lounge", "bathing", "rolling", "souvenir", "playground", "food",
                                      "aquapark", "toy", "tower", "food-influence", "robot"}));
  EXPECT_EQ(all_names<ItemKind>(name),
            (std::vector<std::string>{"rubber-ring", "diving", "matrass", "deep-diving", "surfing", "ski",
                                      "wind-surfing", "parachute", "mineral-water", "sandwich", "ice-cream", "juice",
                                      "cocktail", "toy", "aquapark", "souvenir", "playground", "trash", "cream",
                                      "umbrella-open", "umbrella-close"}));
  EXPECT_EQ(all_names<CleanerKind>(name), (std::vector<std::string>{"seller", "woman", "robot"}));
  EXPECT_EQ(all_names<CustomerKind>(name),
            (std::vector<std::string>{"muscularman", "woman", "fatman", "glamour", "girl", "boy", "oldman", "indus",
                                      "afroteen", "sportsman", "macho"}));
  EXPECT_EQ(all_names<bonus::BonusKind>([](bonus::BonusKind kind) { return bonus::name_of(kind); }),
            (std::vector<std::string>{"inc-money", "seller-speed", "shark-dont-scare", "rise-mood", "freeze-mood",
                                      "disable-trash", "shark"}));
  EXPECT_EQ(all_names<CustomerMoodKind>([](CustomerMoodKind kind) { return customer_mood_kind_name_of(kind); }),
            (std::vector<std::string>{"satisfied", "almost_satisfied", "so_so", "almost_dissatisfied",
                                      "dissatisfied"}));
  EXPECT_EQ(all_names<MissionKind>(name),
            (std::vector<std::string>{"mission-time", "mission-money", "mission-served-customers",
                                      "mission-served-customer-kind", "mission-served-customers-kind",
                                      "mission-took-item", "mission-took-items", "mission-items-count",
                                      "mission-composite"}));
}

TEST(LogicEnums, BadValuesRaiseWithTheirMessages) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // The count constants are the first values past the tables, for example 12 for buildings, whose
  // last is 11. The reverse lookups match names exactly: a capital letter, a trailing space or an
  // empty name raises.
  const Case cases[] = {
      {[] { name_of(static_cast<BuildingKind>(-1)); },
       "Attempt to take non-existent building name by building id: '-1'"},
      {[] { name_of(building_kind_count); }, "Attempt to take non-existent building name by building id: '12'"},
      {[] { name_of(item_kind_count); }, "Attempt to take non-existent item name by item kind: '21'"},
      {[] { name_of(cleaner_kind_count); }, "Attempt to take non-existent cleaner name by cleaner id: '3'"},
      {[] { name_of(static_cast<CustomerKind>(-1)); },
       "Attempt to take non-existent customer name by customer id: '-1'"},
      {[] { bonus::name_of(bonus::bonus_kind_count); }, "Attempt to take non-existent bonus name by bonus kind: '7'"},
      {[] { customer_mood_kind_name_of(customer_mood_kind_count); },
       "Attempt to take non-existent customer's mood by mood kind: '5'"},
      {[] { name_of(mission_kind_count); }, "Attempt to take non-existent item name by item id: '9'"},
      {[] { item_kind_type_of("Trash"); }, "Attempt to take non-existent item kind by item name: 'Trash'"},
      {[] { cleaner_kind_type_of("robot "); }, "Attempt to take non-existent cleaner kind by cleaner name: 'robot '"},
      {[] { customer_kind_type_of(""); }, "Attempt to take non-existent customer kind by customer name: ''"},
      {[] { mission_kind_type_of("mission-gold"); },
       "Attempt to take non-existent item id by item name: 'mission-gold'"},
  };
  for (const Case& each : cases) EXPECT_EQ(failure_text(each.call), each.message);
}

TEST(LogicEnums, ReverseLookupsUseTheirOwnTables) {
  EXPECT_EQ(item_kind_type_of("trash"), item_trash);
  EXPECT_EQ(item_kind_type_of("toy"), item_toy);  // 13, while the building "toy" is 8
  EXPECT_EQ(name_of(item_umbrella_close), "umbrella-close");
  // The word is in both tables and stands for 1 in both, so the two lookups differ only in the
  // enumeration they return.
  EXPECT_EQ(customer_kind_type_of("woman"), customer_woman);
  EXPECT_EQ(cleaner_kind_type_of("woman"), cleaner_woman);
  EXPECT_EQ(static_cast<int>(customer_woman), 1);
  EXPECT_EQ(static_cast<int>(cleaner_woman), 1);
  EXPECT_EQ(mission_kind_type_of("mission-composite"), mission_composite);
}

TEST(LogicEnums, BuildingKindStreamsAsOneCheckedByte) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  out << building_robot;
  EXPECT_EQ(buffer.str(), "\x0B");

  // Reads the byte just written, since a string buffer keeps separate positions for writing and
  // reading.
  corva::io::IStream in(&buffer);
  BuildingKind kind = building_cloakroom;
  in >> kind;
  EXPECT_EQ(kind, building_robot);

  // 12 equals building_kind_count, the first byte that names no building. The read must set
  // failbit and leave the variable as it was, hence building_food beforehand.
  std::stringbuf bad("\x0C", std::ios_base::in);
  corva::io::IStream bad_in(&bad);
  kind = building_food;
  bad_in >> kind;
  EXPECT_TRUE(bad_in.rdstate() & corva::io::Stream::failbit);
  EXPECT_EQ(kind, building_food);
}

}  // namespace

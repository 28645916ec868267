// Every character stands where the game puts it: drawn by the game's own
// sprites from the packed content, a figure has its feet at the character's
// position, the point its paths and the depth order use; the shark has its
// waterline there and a rider its water. Read back from the software
// display's graphics, at the start of each play and a third into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_paths.hpp"
#include "gui/characters/SubjectSprites.hpp"
#include "screens/drawn_pixels.hpp"
#include "screens/own_screen_fixture.hpp"

namespace screens_test {
namespace {

namespace gui = corva::tidewell::gui;

constexpr int sheet_width = 400, sheet_height = 400;
// The character's position on the sheet: low, as figures stand above it.
constexpr int at_x = 200, at_y = 300;

struct Spot {
  std::string subject;
  std::string file;  // after "<subject>-"
  bool mirrored = false;
};

void PrintTo(const Spot& spot, std::ostream* out) {
  *out << spot.subject << "-" << spot.file << (spot.mirrored ? " mirrored" : "");
}

const std::vector<std::string> customer_kinds = {"muscularman", "woman", "fatman",   "glamour",   "girl", "boy",
                                                 "oldman",      "indus", "afroteen", "sportsman", "macho"};
const std::vector<std::string> walk_directions = {"up", "down", "right", "up-right", "down-right"};

bool IsChild(const std::string& kind) { return kind == "girl" || kind == "boy"; }

// Every walk of a character, its left-facing walk as the game draws it from
// the right-facing file, and its actions on foot.
void AddOnFoot(std::vector<Spot>& spots, const std::string& subject, const std::string& walk_prefix,
               const std::vector<std::string>& actions) {
  for (const std::string& direction : walk_directions) spots.push_back({subject, walk_prefix + direction});
  spots.push_back({subject, walk_prefix + "right", true});
  for (const std::string& action : actions) spots.push_back({subject, action});
}

std::vector<Spot> StandingSpots() {
  std::vector<Spot> spots;
  for (const std::string& kind : customer_kinds) {
    AddOnFoot(spots, kind, "dress_move-",
              {"undress_stand-down-right", "satisfied_stand-down-right", "goodbye_happy-down-right",
               "goodbye_not_happy-down-right"});
    AddOnFoot(spots, kind, "undress_move-", {});
  }
  AddOnFoot(spots, "seller", "move-",
            {"stand-down", "stand-down-right", "welcome-down", "cream-down-right", "trash-up-right",
             "cocktail-down-right", "sandwich-down-right"});
  AddOnFoot(spots, "seller-torch", "move-", {"stand-down"});
  for (const char* cleaner : {"cleaning-woman", "cleaning-robot"})
    AddOnFoot(spots, cleaner, "move-", {"stand-down-right", "clean-down-right", "fake-down-right"});
  spots.push_back({"rescuer", "stand-down"});
  spots.push_back({"rescuer", "throw-down-right"});
  spots.push_back({"rescuer", "fake-down"});
  return spots;
}

// The rides on water of every kind that may take them.
std::vector<Spot> RidingSpots() {
  std::vector<Spot> spots;
  for (const std::string& kind : customer_kinds) {
    for (const char* ride : {"rubber-ring-right", "matrass-right", "diving-right", "deep-diving-right"})
      spots.push_back({kind, ride});
    if (!IsChild(kind))
      for (const char* ride : {"surfing-right", "ski-right", "wind-surfing-right"}) spots.push_back({kind, ride});
    if (kind != "afroteen" && kind != "woman" && kind != "sportsman" && kind != "indus")
      spots.push_back({kind, "aquapark-down-right"});
  }
  return spots;
}

class CharacterFeet : public OwnScreenTest {
 protected:
  void SetUp() override {
    UsePackedGameWithoutThreads();
    StartQuietly();
  }

  // The spot drawn with the character at (at_x, at_y), at the start of its
  // play and a third into it.
  std::vector<DrawnPixels> Drawn(const Spot& spot) {
    std::vector<DrawnPixels> moments;
    gui::SubjectSprites sprites(spot.subject, spot.subject, false);
    sprites.add_spot("spot", corva::tidewell::core::data_path("Gui/Subjects/" + spot.subject + "-" + spot.file),
                     spot.mirrored);
    sprites.set_current_spot("spot");
    sprites.set_position({static_cast<float>(at_x), static_cast<float>(at_y)});
    for (const float time : {0.0f, sprites.play_time("spot") / 3}) {
      sprites.update(time);
      moments.emplace_back(sheet_width, sheet_height, [&](Kite::Graphics& g) { sprites.draw(g); });
    }
    return moments;
  }
};

// The lowest drawn pixels, the soles (a robot's brushes), lie on the
// position's row within a few pixels (a striding foot's toe dips a little),
// and the figure stands over it.
TEST_F(CharacterFeet, EveryFigureOnFootStandsOnItsPosition) {
  for (const Spot& spot : StandingSpots()) {
    SCOPED_TRACE(::testing::PrintToString(spot));
    for (const DrawnPixels& drawn : Drawn(spot)) {
      ASSERT_TRUE(drawn.any());
      EXPECT_NEAR(drawn.bottom, at_y, 4);
      EXPECT_LT(drawn.top, at_y - 40) << "stands above its feet";
      EXPECT_LE(drawn.left, at_x);
      EXPECT_GE(drawn.right, at_x);
    }
  }
}

// The shark's waterline is at its position: the fin or the leap above it,
// the body under the surface or the splash of the surface a little below.
TEST_F(CharacterFeet, TheSharkSwimsWithItsWaterlineOnItsPosition) {
  for (const char* file : {"move-right", "fear-up-right", "jump-down"}) {
    SCOPED_TRACE(file);
    for (const DrawnPixels& drawn : Drawn({"shark", file})) {
      ASSERT_TRUE(drawn.any());
      EXPECT_LT(drawn.top, at_y - 10);
      EXPECT_GE(drawn.bottom, at_y);
      EXPECT_LE(drawn.bottom, at_y + 20);
    }
  }
}

// A rider's water lies under its position: the position is on the drawn
// water, whose lower edge (or a ring's, a diver's legs) is not far below.
TEST_F(CharacterFeet, EveryRiderIsOnItsWaterAtItsPosition) {
  for (const Spot& spot : RidingSpots()) {
    SCOPED_TRACE(::testing::PrintToString(spot));
    for (const DrawnPixels& drawn : Drawn(spot)) {
      ASSERT_TRUE(drawn.any());
      EXPECT_TRUE(drawn.covered(at_x, at_y));
      EXPECT_GE(drawn.bottom, at_y);
      EXPECT_LE(drawn.bottom, at_y + 36);
      EXPECT_LT(drawn.top, at_y - 12) << "the rider is above its water";
    }
  }
}

// The parachutist is towed high over its water.
TEST_F(CharacterFeet, TheParachutistFliesOverItsPosition) {
  for (const std::string& kind : customer_kinds) {
    if (IsChild(kind)) continue;
    SCOPED_TRACE(kind);
    for (const DrawnPixels& drawn : Drawn({kind, "parachute-right"})) {
      ASSERT_TRUE(drawn.any());
      EXPECT_LE(drawn.bottom, at_y - 20);
      EXPECT_GE(drawn.bottom, at_y - 60);
    }
  }
}

}  // namespace
}  // namespace screens_test

// The texts that tell the player a level's goal against the level's own
// numbers: each task card names exactly the targets of its level's mission
// and what they are, and the first level's opening hint names its money goal
// and its time. A target changed in a level document without its text fails
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/xml/Document.hpp"
#include "corva/kite/xml/Node.hpp"

namespace {

namespace fs = std::filesystem;
namespace xml = corva::kite::xml;

const std::string content_folder = CORAL_CONTENT_DIR;

// The words a text uses for the item and guest kinds that levels ask for
// (any letter case; a stem where the text may inflect).
const std::map<std::string, std::string> kind_words = {
    {"ice-cream", "ice cream"},   {"cocktail", "cocktail"},   {"surfing", "surfboard"},
    {"juice", "juice"},           {"rubber-ring", "rubber ring"}, {"wind-surfing", "windsurf"},
    {"aquapark", "slide"},        {"oldman", "old gentlem"},  {"macho", "macho"},
    {"sportsman", "sporty"},      {"afroteen", "teen"},       {"glamour", "glamorous"},
};

// What a level's mission asks for: its target numbers and the kinds named.
struct Targets {
  std::set<int> numbers;
  std::vector<std::string> kinds;
};

std::string narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::set<int> numbers_in(const std::string& text) {
  std::set<int> numbers;
  const std::regex number("\\d+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
    numbers.insert(std::stoi(it->str()));
  return numbers;
}

// The n_* counts and the item and guest kinds of a mission element and its tasks.
void collect(const xml::Node& node, Targets& targets) {
  for (const auto& [name, value] : node.attributes) {
    if (name.starts_with("n_")) targets.numbers.insert(std::stoi(narrow(value)));
    if (name == "item_id" || name == "customer_kind") targets.kinds.push_back(narrow(value));
  }
  for (const xml::NodePtr& child : node.children) collect(*child, targets);
}

struct Level {
  std::string beach;
  std::string id;
  xml::NodePtr node;  // root/levels/<beach>/<level>
};

std::vector<Level> sample_levels() {
  std::vector<Level> levels;
  for (const auto& beach : fs::directory_iterator(content_folder + "/data/levels-xml")) {
    const std::string beach_id = beach.path().filename().string();
    for (const auto& file : fs::directory_iterator(beach.path())) {
      const std::string level_id = file.path().stem().string();
      const xml::Document document(file.path().string());
      levels.push_back({beach_id, level_id, document.find_node("root/levels/" + beach_id + "/" + level_id)});
    }
  }
  std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) {
    return std::tie(a.beach, a.id) < std::tie(b.beach, b.id);
  });
  return levels;
}

Targets mission_targets(const Level& level) {
  Targets targets;
  if (const xml::NodePtr settings = xml::find_node(level.node->children, "settings"))
    for (const xml::NodePtr& child : settings->children)
      if (child->name.starts_with("mission-")) collect(*child, targets);
  return targets;
}

class LevelTexts : public ::testing::Test {
 protected:
  corva::kite::Skin language{nullptr, "", "en", content_folder + "/xml-en/en.xml", true};
};

// Says what is wrong with a text against its level's targets, or nothing.
std::string mismatch(const std::string& text, const Targets& targets) {
  if (numbers_in(text) != targets.numbers) return "its numbers are not the level's targets";
  for (const std::string& kind : targets.kinds) {
    const auto word = kind_words.find(kind);
    if (word == kind_words.end()) return "no word is known for \"" + kind + "\"";
    if (lower(text).find(word->second) == std::string::npos) return "it does not name \"" + word->second + "\"";
  }
  return {};
}

TEST_F(LevelTexts, EveryTaskCardNamesItsLevelsTargets) {
  const std::vector<Level> levels = sample_levels();
  ASSERT_EQ(levels.size(), 9u);
  for (const Level& level : levels) {
    ASSERT_TRUE(level.node) << level.beach << "/" << level.id;
    const std::string path = "root/level-task/" + level.beach + "/" + level.id;
    ASSERT_TRUE(language.has_text_attribute(path, "label")) << path;
    const std::string text = narrow(language.text(path + "/@label"));
    EXPECT_EQ(mismatch(text, mission_targets(level)), "") << path << ": \"" << text << "\"";
  }
}

// The check itself: a stale count, a missing count and a wrong kind are caught.
TEST_F(LevelTexts, AStaleTextIsCaught) {
  const Targets ice_creams{{2}, {"ice-cream"}};
  EXPECT_EQ(mismatch("A hot day: hand out 2 ice creams.", ice_creams), "");
  EXPECT_NE(mismatch("A hot day: hand out 8 ice creams.", ice_creams), "");
  EXPECT_NE(mismatch("A hot day: hand out ice creams.", ice_creams), "");
  EXPECT_NE(mismatch("A hot day: hand out 2 juices.", ice_creams), "");
  EXPECT_NE(mismatch("Hand out 2 ice creams.", Targets{{2}, {"umbrella"}}), "") << "a kind without a word";
}

// The first level shows no task card, so its first hint says the goal: the
// money to earn and the minutes the day lasts.
TEST_F(LevelTexts, TheFirstLevelsOpeningHintNamesTheMoneyGoalAndTheTime) {
  const Level first = sample_levels().front();
  ASSERT_EQ(first.beach + "/" + first.id, "driftwood-cove/level-01");
  const xml::Attribute* gold_time = xml::find_node(first.node->children, "common-settings")->find_attribute("gold_time");
  ASSERT_TRUE(gold_time);
  std::wstring time_k;
  const xml::Document config(content_folder + "/config/Coralvane.cfg.xml");
  ASSERT_TRUE(config.get_attribute("root/game", "level_time_k", time_k));
  const float level_time = std::stof(gold_time->second) * (1.0f + std::stof(time_k));
  const int minutes = static_cast<int>(std::lround(level_time / 60.0f));

  const Targets targets = mission_targets(first);
  ASSERT_EQ(targets.numbers.size(), 1u) << "the first level asks for money alone";
  const std::string text = narrow(language.text("root/tutorial/actions/walking-customer-appeared/@label"));
  EXPECT_EQ(numbers_in(text), (std::set<int>{*targets.numbers.begin(), minutes})) << text;
  EXPECT_NE(lower(text).find("coins"), std::string::npos) << text;
  EXPECT_NE(lower(text).find(minutes == 1 ? "minute" : "minutes"), std::string::npos) << text;
}

}  // namespace

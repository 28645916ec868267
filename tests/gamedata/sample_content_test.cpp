// Loads the whole sample content tree as the game does at start and compares
// a text dump of every descriptor with a golden file.
//
// After an intended change of the content or of a loader, regenerate the
// golden file and review its diff:
//   CORAL_UPDATE_GOLDEN=1 ctest --test-dir <build> -R SampleContent
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/BuildingDescriptor.hpp"
#include "core/BuildingUpgrade.hpp"
#include "core/BuildingsSettings.hpp"
#include "core/BuildingsUpgrades.hpp"
#include "core/CustomerWaves.hpp"
#include "core/DecorDescriptor.hpp"
#include "core/DecorUpgrade.hpp"
#include "core/DecorsUpgrades.hpp"
#include "core/FoodInfluenceUpgradeCustomData.hpp"
#include "core/ItemActionEntry.hpp"
#include "core/ItemActionHideItems.hpp"
#include "core/ItemActionShowItems.hpp"
#include "core/ItemDescriptor.hpp"
#include "core/ItemSelectorUpgradeCustomData.hpp"
#include "core/ItemsSettings.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelFinishSettings.hpp"
#include "core/LevelKind.hpp"
#include "core/NormalLevelDescriptor.hpp"
#include "core/NormalLevelSettings.hpp"
#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"
#include "core/SearchLevelDescriptor.hpp"
#include "core/SearchLevelSettings.hpp"
#include "core/SharkWaves.hpp"
#include "core/SpriteDescriptor.hpp"
#include "core/SpritesDescriptor.hpp"
#include "core/TowerUpgradeCustomData.hpp"
#include "corva/kite/KitePropertyManager.hpp"
#include "corva/kite/xml/ValueMap.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gamedata/sample_game_data.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/CleanerKind.hpp"
#include "logic/CustomerKind.hpp"
#include "logic/ItemKind.hpp"
#include "logic/MissionBase.hpp"
#include "logic/MissionKind.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace logic = corva::tidewell::logic;
namespace math = corva::math;

// A value written as it stands, not quoted: several values in one row.
struct Row {
  // Dump writes this without quotes, so a value made of several parts, or the name of a kind,
  // reads as plain text in the golden file.
  std::string text;
};

// Streams the parts one after another with no separator, so row("wave ", 2) gives "wave 2". The
// parts bypass the write overloads of Dump: a text that needs quotes must bring them itself, as
// minigame_base does in dump_items.
template <class... Parts>
Row row(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  return {text.str()};
}

// An indented "key: value" text; texts are quoted, sections nest.
class Dump {
 public:
  // Writes one line at the current depth. The overload of write chosen by the type of the value
  // decides its form, so a text comes out quoted while a Row or a number does not.
  template <class T>
  void operator()(const std::string& key, const T& value) {
    indent() << key << ": ";
    write(value);
    out_ << '\n';
  }

  // Keeps the lines written during its lifetime one level deeper. It must be a named local: a
  // temporary would be destroyed at the end of its statement and indent nothing.
  class Section {
   public:
    Section(Dump& dump, const std::string& title) : dump_(dump) {
      // The title goes out before the depth rises, so it lines up with the lines around the
      // section and not with its contents.
      dump_.indent() << title << '\n';
      ++dump_.depth_;
    }
    // Closing writes nothing; it only restores the depth, so sections must end in the reverse
    // order of their opening, which scopes ensure.
    ~Section() { --dump_.depth_; }

   private:
    Dump& dump_;
  };

  std::string text() const { return out_.str(); }

 private:
  // Two blanks per open section: at depth 2 a line starts with four.
  std::ostream& indent() { return out_ << std::string(2 * depth_, ' '); }

  // Fallback for numbers and other streamable values. Floating-point values keep the stream's
  // default of six significant digits, so a smaller difference does not show in the dump.
  template <class T>
  void write(const T& value) {
    out_ << value;
  }
  // The quotes make an empty text visible as "" and show blanks at either end of a value.
  void write(const std::string& value) { out_ << '"' << value << '"'; }
  // Without this overload the generic template would match a character pointer better than the
  // std::string one does, and the text would lose its quotes.
  void write(const char* value) { write(std::string(value)); }
  void write(const Row& value) { out_ << value.text; }
  // The stream alone would print 1 or 0, which could not be told from a number in the golden file.
  void write(bool value) { out_ << (value ? "true" : "false"); }
  // Both halves share one type. A range from 3 to 5 is written as "3; 5", the same form that
  // points and vectors take through the two overloads below.
  template <class T>
  void write(const std::pair<T, T>& value) {
    out_ << value.first << "; " << value.second;
  }
  void write(const math::Point2<int>& value) { write(std::pair(value.x, value.y)); }
  void write(const math::Vector2<int>& value) { write(std::pair(value.x, value.y)); }
  // Joins the entries with ", " and leaves them unquoted. An empty list writes nothing, so its
  // line ends after the key and the colon.
  void write(const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) out_ << (i ? ", " : "") << values[i];
  }

  std::ostringstream out_;
  // Number of open sections. Section changes it through its reference to the dump, and indent()
  // reads it for each line.
  int depth_ = 0;
};

// The ids in the order of the descriptors. The settings of beaches and levels look positions up by
// building id, so dump_buildings_settings needs this list to ask for them.
std::vector<std::string> building_ids(const core::BuildingsDescriptor& buildings) {
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < buildings.size(); ++i) ids.push_back(buildings.building(i)->id());
  return ids;
}

// The decor ids of the decors document, in document order.
std::vector<std::string> decor_ids() {
  // The path is relative, so this reads the copy in the current folder that the fixture sets up.
  const corva::kite::xml::ValueMap document("xml/decors.xml");
  std::vector<std::string> ids;
  // Entries are counted from decor.1 upwards, and the first number without an id ends the list.
  // The ids come from the document because dump_decors fetches each descriptor by its id.
  for (int n = 1; document.has("decors/decor." + std::to_string(n) + "/@id"); ++n)
    ids.push_back(document.get("decors/decor." + std::to_string(n) + "/@id"));
  return ids;
}

// The vector is first sized for all groups, then cut to the number that group_ids reports as
// written, so no empty entries remain at its end.
std::vector<std::string> decor_groups(const core::DecorsDescriptor& decors) {
  std::vector<std::string> groups(decors.n_groups());
  groups.resize(decors.group_ids(groups.data(), groups.size()));
  return groups;
}

// Lists the kinds from 0 up to, but not including, end. It relies on an enumeration whose values
// run without gaps from 0 and convert to int, with the count as the value after the last kind.
template <class Kind>
std::vector<Kind> all_kinds(Kind end) {
  std::vector<Kind> kinds;
  for (int k = 0; k < end; ++k) kinds.push_back(static_cast<Kind>(k));
  return kinds;
}

// The settings keep the kind as a plain int. The range is checked before the cast, so a value
// outside the enumeration is dumped as its number, such as -1, and never reaches name_of.
std::string mission_name(int kind) {
  return kind >= 0 && kind < logic::mission_kind_count ? logic::name_of(static_cast<logic::MissionKind>(kind))
                                                       : std::to_string(kind);
}

// Shows the kind that the mission itself reports, beside the mission_kind of the settings that
// made it, so a factory that picks another mission changes the dump. The mission must not be null.
void dump_mission(Dump& dump, const std::shared_ptr<logic::MissionBase>& mission) {
  Dump::Section section(dump, "created mission");
  dump("kind", Row{mission_name(mission->kind())});
  dump("task_slot_count", mission->task_slot_count());
}

// One section per building in descriptor order, so moving a building in the content changes the
// dump even when its values stay the same.
void dump_buildings(Dump& dump, const core::BuildingsDescriptor& buildings) {
  Dump::Section section(dump, "buildings");
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const core::BuildingDescriptor& b = *buildings.building(i);
    Dump::Section building(dump, "building " + b.id());
    dump("kind", Row{logic::name_of(b.kind())});
    dump("animation_file", b.animation_file());
    dump("obstacle_file", b.obstacle_file());
    dump("umbrella_offset", b.umbrella_offset());
    dump("goodbye_offset", b.goodbye_offset());
    dump("minigame_offset", b.minigame_offset());
    dump("user_navigator_offset", b.user_navigator_offset());
    dump("n_animations", b.n_animations());
    dump("item_price_k", b.item_price_k());
    dump("mirrored", b.mirrored());
    std::vector<std::string> items;
    // The descriptor gives its item ids one at a time; they are gathered first so that they fill a
    // single line.
    for (std::size_t n = 0; n < b.n_items(); ++n) items.push_back(b.item_id(n));
    dump("items", items);
  }
}

// The groups come first, then the decors in document order. Each id read from the document must be
// known to the loaded descriptors, since the result of the lookup is dereferenced directly.
void dump_decors(Dump& dump, const core::DecorsDescriptor& decors) {
  Dump::Section section(dump, "decors");
  dump("groups", decor_groups(decors));
  for (const std::string& id : decor_ids()) {
    const core::DecorDescriptor& d = *decors.decor(id);
    Dump::Section decor(dump, "decor " + d.id());
    dump("group", Row{d.group()});
    dump("obstacle_file", d.obstacle_file());
    dump("mirrored", d.mirrored());
    dump("position", d.position_ref());
    dump("visible", d.visible());
  }
}

// Goes through the item kinds of the enumeration, not the entries of a document, so each kind has
// a line in the dump whether or not the content changes it.
void dump_items(Dump& dump, const core::ItemsDescriptor& items) {
  Dump::Section section(dump, "items");
  for (const logic::ItemKind kind : all_kinds(logic::item_kind_count))
    dump(logic::name_of(kind), row("price ", items.price(kind), " minigame_base \"", items.minigame_base(kind), '"'));
}

// Serves both the settings of a beach and those of a single level. The building ids are passed in
// because the positions are asked for by id, while counts and probabilities go by kind.
void dump_buildings_settings(Dump& dump, const core::BuildingsSettings& settings,
                             const std::vector<std::string>& buildings) {
  Dump::Section section(dump, "buildings settings");
  for (const logic::BuildingKind kind : all_kinds(logic::building_kind_count))
    dump(logic::name_of(kind),
         row("count ", settings.building_count(kind), " probability ", settings.building_probability(kind)));
  for (const std::string& id : buildings) {
    std::vector<std::string> positions;
    // Each position becomes one entry such as (205; 455), and the list overload of write puts them
    // all on one line.
    for (unsigned n = 0; n < settings.positions_count(id); ++n) {
      const math::Point2<int>& p = settings.building_position(id, n);
      positions.push_back(row("(", p.x, "; ", p.y, ")").text);
    }
    // Buildings without positions are left out, which keeps the section of each level short.
    if (!positions.empty()) dump("positions " + id, positions);
  }
}

// The part that normal and search levels share; dump_levels calls it before it looks at the type
// of the descriptor.
void dump_common_settings(Dump& dump, const core::LevelCommonSettings& common) {
  Dump::Section section(dump, "common settings");
  dump("gold_time", common.gold_time());
  dump("gold_money", common.gold_money());
  dump("force_set_player_money", common.force_set_player_money());
  dump("level_time", common.level_time());
  dump("start_level_story", common.start_level_story());
  dump("finish_level_story", common.finish_level_story());
  dump("level_story_top_animation_enabled", common.level_story_top_animation_enabled());
  dump("click_chain_enabled", common.click_chain_enabled());
  // Sized by the reported count, filled through the raw pointer, then cut to the number of ids
  // actually copied.
  std::vector<std::string> required(common.required_buildings_size());
  required.resize(common.required_buildings(required.data(), static_cast<unsigned>(required.size())));
  dump("required_buildings", required);
  const core::LevelFinishSettings& finish = common.finish_settings();
  dump("inc_money", finish.inc_money());
  dump("reset_money", finish.reset_money());
  dump("campaign_progress_index", finish.campaign_progress_index());
  dump("inc_experience", finish.inc_experience());
}

// The inner blocks end one section before the next begins. Without them "customers" and "sharks"
// would be nested inside "settings".
void dump_normal_level(Dump& dump, const core::NormalLevelDescriptor& level) {
  const core::NormalLevelSettings& s = level.settings();
  {
    Dump::Section section(dump, "settings");
    dump("mission_kind", Row{mission_name(s.mission_kind())});
    dump("cleaner_kind", Row{logic::name_of(static_cast<logic::CleanerKind>(s.cleaner_kind()))});
    dump("customer_waiting_time", s.customer_waiting_time());
    dump("customer_idle_time", std::pair(s.customer_idle_time_min(), s.customer_idle_time_max()));
    dump("customer_orders", std::pair(s.customer_orders_min(), s.customer_orders_max()));
    dump("customers_appearance_delay", s.customers_appearance_delay());
    dump("shark_fear_time", s.shark_fear_time());
    dump("shark_scare_cycles", s.shark_scare_cycles());
    dump("shark_speed", s.shark_speed());
    dump("shark_enabled", s.shark_enabled());
    dump("shark_afraid_n_customers", s.shark_afraid_n_customers());
    // Making the mission here puts the factory to the test for each normal level, not only the
    // loading of the values it uses.
    dump_mission(dump, s.create_mission());
  }
  {
    Dump::Section section(dump, "customers");
    for (const logic::CustomerKind kind : all_kinds(logic::customer_kind_count))
      dump(logic::name_of(kind), level.customers_settings().probability(kind));
    // The waves are copied out with the same steps as the required buildings: size, fill, cut to
    // the count returned.
    std::vector<core::CustomerWave> waves(level.customers_settings().waves_size());
    waves.resize(level.customers_settings().waves(waves.data(), static_cast<unsigned>(waves.size())));
    // Waves are numbered from 1 in the dump. A wave of 2 to 4 customers with 10 until the next
    // reads "wave 1: 2..4 then 10".
    for (std::size_t i = 0; i < waves.size(); ++i)
      dump(row("wave ", i + 1).text,
           row(waves[i].min_n_customers, "..", waves[i].max_n_customers, " then ", waves[i].time_to_next_wave));
  }
  // This section stays open to the end of the function, so it needs no block of its own.
  Dump::Section section(dump, "sharks");
  std::vector<core::SharkWave> waves(level.sharks_settings().size());
  waves.resize(level.sharks_settings().copy_to(waves.data(), static_cast<unsigned>(waves.size())));
  for (std::size_t i = 0; i < waves.size(); ++i)
    dump(row("wave ", i + 1).text,
         row(waves[i].min_n_sharks, "..", waves[i].max_n_sharks, " then ", waves[i].time_to_next_wave));
}

// Only the show and hide actions carry item ids that are dumped. Another kind of action still gets
// its line, with an empty list after it.
void dump_item_actions(Dump& dump, const core::ItemDescriptor& item) {
  for (std::size_t n = 0; n < item.n_actions(); ++n) {
    const core::ItemActionEntry& action = item.action(n);
    std::vector<std::string> ids;
    // The two casts exclude each other unless one type derives from the other, so at most one of
    // them normally fills the list.
    if (const auto* show = dynamic_cast<const core::ItemActionShowItems*>(action.data.get())) ids = show->item_ids;
    if (const auto* hide = dynamic_cast<const core::ItemActionHideItems*>(action.data.get())) ids = hide->item_ids;
    dump("action " + core::name_of(action.kind), ids);
  }
}

// The counterpart of dump_normal_level: the settings with the mission they make, then the items of
// the scene in their stored order.
void dump_search_level(Dump& dump, const core::SearchLevelDescriptor& level) {
  {
    Dump::Section section(dump, "settings");
    dump("mission_kind", Row{mission_name(level.settings().mission_kind())});
    dump("is_night", level.settings().is_night());
    dump_mission(dump, level.settings().create_mission());
  }
  Dump::Section section(dump, "items");
  const core::ItemsSettings& items = level.items_settings();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const core::ItemDescriptor& item = *items.item_descriptor(i);
    Dump::Section entry(dump, "item " + item.id());
    dump("image_file", item.image_file());
    dump("obstacle_file", item.obstacle_file());
    dump("fit_item", item.fit_item());
    dump("position", item.position());
    dump("active", item.is_active());
    dump("visible", item.visible());
    dump_item_actions(dump, item);
  }
}

// The id of a beach is also the name of its group of levels, which is how dump_of ties the levels
// to the beach.
void dump_levels(Dump& dump, const core::Levels& levels, const std::string& group,
                 const std::vector<std::string>& buildings) {
  Dump::Section section(dump, "levels");
  for (unsigned i = 0; i < levels.levels_size(group); ++i) {
    const core::LevelInfo& info = levels.level(group, i);
    Dump::Section level(dump, "level " + info.level_id());
    dump("kind", Row{core::name_of(static_cast<core::LevelKind>(info.kind()))});
    dump_common_settings(dump, info.descriptor()->common_settings());
    dump_buildings_settings(dump, info.descriptor()->buildings_settings(), buildings);
    // The type of the descriptor, not the kind printed above, selects the special part. A
    // descriptor of neither type would show only its common settings and buildings.
    if (const auto* normal = dynamic_cast<const core::NormalLevelDescriptor*>(info.descriptor().get()))
      dump_normal_level(dump, *normal);
    if (const auto* search = dynamic_cast<const core::SearchLevelDescriptor*>(info.descriptor().get()))
      dump_search_level(dump, *search);
  }
}

// Tells the kinds of data apart by dynamic_cast. A null pointer fails each cast, so an upgrade
// without custom data adds no lines.
void dump_custom_data(Dump& dump, const core::BuildingUpgradeCustomDataBase* data) {
  if (const auto* tower = dynamic_cast<const core::TowerUpgradeCustomData*>(data)) {
    dump("shark_damage", row(tower->shark_damage_hits(), " hits ", tower->shark_damage_money(), " money"));
  }
  if (const auto* selector = dynamic_cast<const core::ItemSelectorUpgradeCustomData*>(data)) {
    dump("selection_time", selector->selection_time());
    dump("n_items", selector->n_items());
    dump("item_price_k", std::pair(selector->best_item_price_k(), selector->normal_item_price_k()));
    dump("best_item_price_k_threshold", selector->best_item_price_k_threshold());
  }
  if (const auto* food = dynamic_cast<const core::FoodInfluenceUpgradeCustomData*>(data)) dump("speed_k", food->speed_k());
}

// Building upgrades are grouped by kind and decor upgrades by group, each asked for with a
// position below the count for that kind or group.
void dump_upgrades(Dump& dump, const core::BeachDescriptor& beach, const std::vector<std::string>& decor_groups) {
  {
    Dump::Section section(dump, "building upgrades");
    for (const logic::BuildingKind kind : all_kinds(logic::building_kind_count)) {
      for (unsigned i = 0; i < beach.buildings_upgrades().count(kind); ++i) {
        const core::BuildingUpgrade& u = beach.buildings_upgrades().building_upgrade(kind, i);
        // The title joins the kind, the upgrade's own index and the building id, so an index that
        // differs from the position in the loop shows up.
        Dump::Section upgrade(dump, row(logic::name_of(kind), " ", u.index(), " ", u.building_id()).text);
        dump("available_from_level", u.available_from_level());
        dump("building_count", u.building_count());
        dump("price", u.price());
        dump("building_visit", row(u.building_visit_delay(), " s ", u.building_visit_money(), " money"));
        dump("special_action_speed", u.special_action_speed());
        dump_custom_data(dump, u.custom_data().get());
      }
    }
  }
  Dump::Section section(dump, "decor upgrades");
  for (const std::string& group : decor_groups) {
    for (unsigned i = 0; i < beach.decors_upgrades().count(group); ++i) {
      const core::DecorUpgrade& u = beach.decors_upgrades().decor_upgrade(group, i);
      // A decor upgrade has few values, so it takes one line where a building upgrade takes a
      // section. The quotes around the level are written by hand because row adds none.
      dump(row(group, " ", u.index(), " ", u.decor_id()).text,
           row("from \"", u.available_from_level(), "\" price ", u.price(), " experience ", u.experience()));
    }
  }
}

void dump_perks(Dump& dump, const core::PerksSettings& perks) {
  Dump::Section section(dump, "perks");
  for (const core::PerkKind kind : all_kinds(core::perk_kind_count)) {
    // Settings are requested only for perks the beach has; an absent perk leaves no line.
    if (!perks.has(kind)) continue;
    const core::PerkSettings& perk = perks.perk_settings(kind);
    dump(core::name_of(kind), row("range ", perk.range().first, "..", perk.range().second, " price ", perk.price(),
                                  " page_size ", perk.page_size()));
  }
}

// SampleGameData holds no sprite lists, so one is built and loaded here for the beach. For the id
// lantern-bay the path is root/beaches/lantern-bay/sprites.
void dump_sprites(Dump& dump, const std::string& beach_id) {
  core::SpritesDescriptor sprites(beach_id, "root/beaches/" + beach_id + "/sprites", {});
  sprites.load();
  Dump::Section section(dump, "sprites");
  for (int i = 0; i < sprites.n_sprites(); ++i) {
    const core::SpriteDescriptor& s = *sprites.sprite_descriptor(i);
    Dump::Section sprite(dump, row("sprite ", i + 1).text);
    dump("position", s.position());
    dump("base_position", s.base_position());
    dump("obstacle_file", s.obstacle_file());
    dump("runtime_name", s.runtime_name());
    dump("mirrored", s.mirrored());
    dump("static", s.is_static());
  }
}

// The order of the calls is part of the golden file, which is compared as one text: swapping two
// of them changes the dump even if the data is the same.
std::string dump_of(const gamedata_test::SampleGameData& data) {
  Dump dump;
  dump_buildings(dump, data.buildings);
  dump_decors(dump, data.decors);
  dump_items(dump, data.items);
  // These two lists are the same for each beach, so they are made once before the loop.
  const std::vector<std::string> buildings = building_ids(data.buildings);
  const std::vector<std::string> groups = decor_groups(data.decors);
  Dump::Section section(dump, "beaches");
  for (unsigned i = 0; i < data.beaches.size(); ++i) {
    const core::BeachDescriptor& beach = *data.beaches.descriptor(i);
    Dump::Section entry(dump, "beach " + beach.id());
    dump("money_for_garbage", beach.money_for_garbage());
    dump_buildings_settings(dump, beach.buildings_settings(), buildings);
    dump_upgrades(dump, beach, groups);
    dump_perks(dump, beach.perks_settings());
    dump_sprites(dump, beach.id());
    dump_levels(dump, data.levels, beach.id(), buildings);
  }
  // The beaches section is still open here, which loses nothing, as closing one adds no text.
  return dump.text();
}

// Built from the source folder and not from the current one, because the tests run inside a copy
// of the content and the golden file must be the one in the repository.
std::string golden_path() {
  return (std::filesystem::path(CORAL_SOURCE_DIR) / "tests/gamedata/golden/sample_content.txt").string();
}

// The sample tree read from a copy, through an empty archive interface (so
// from the disk), with a read-only registry: nothing reaches the repository.
class SampleContent : public ::testing::Test {
 protected:
  // The body runs after the members below are constructed, so the folder exists when the content
  // is copied into it. The tests create their SampleGameData later and find the files in place.
  SampleContent() { gamedata_test::copy_sample_content(folder_.path()); }

  // Members are destroyed in reverse order: the registry goes first, then the folder, then the
  // archive interface.
  engine_test::ScopedPakInterface paks_;
  engine_test::CurrentFolder folder_;
  gamedata_test::ScopedRegistry registry_;
};

TEST_F(SampleContent, EveryDescriptorMatchesTheGoldenDump) {
  const gamedata_test::SampleGameData data(registry_.get());
  // Stops the test before the update branch, so a tree with another number of beaches cannot
  // overwrite the golden file.
  ASSERT_EQ(data.beaches.size(), 2u);
  const std::string dump = dump_of(data);

  const char* update = std::getenv("CORAL_UPDATE_GOLDEN");
  // Only the exact text 1 asks for an update. The null check must come first, since a std::string
  // cannot be built from a null pointer.
  if (update != nullptr && std::string(update) == "1") {
    test_support::write_file(golden_path(), dump);
    // The skip also leaves the test, so a run that rewrote the file is reported as skipped and not
    // as a passed comparison.
    GTEST_SKIP() << "golden file rewritten: " << golden_path();
  }
  EXPECT_EQ(dump, test_support::read_file(golden_path()))
      << "the dump differs from " << golden_path() << "; rerun with CORAL_UPDATE_GOLDEN=1 after an intended change";
}

// The content writes out every property a loader reads, so loading adds
// nothing to any document (and the property editor saves only real edits).
TEST_F(SampleContent, LoadingAddsNothingToTheDocuments) {
  const gamedata_test::SampleGameData data(registry_.get());
  // The text collected here is never read; dump_sprites is called for the loading it does.
  Dump sprites;  // the sprite lists are loaded too, as the session does per beach
  for (unsigned i = 0; i < data.beaches.size(); ++i) dump_sprites(sprites, data.beaches.descriptor(i)->id());
  // Each manager is checked even after a failure, and its id in the message names the document
  // that was changed.
  for (const auto& [id, manager] : registry_.get().managers()) EXPECT_FALSE(manager->is_modified()) << id;
}

}  // namespace

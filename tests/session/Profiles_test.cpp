#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CampaignLevelResult.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/SaveTrouble.hpp"
#include "core/TutorialPlayer.hpp"
#include "core/player_name.hpp"
#include "corva/Factory.hpp"
#include "corva/LogChannel.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/counted_references.hpp"
#include "session/record_bytes.hpp"
#include "support/FileSizeLimit.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace core = corva::tidewell::core;
using core::CampaignLevelResult;
using core::CampaignPlayer;
using core::Profile;
using core::Profiles;
using core::TutorialPlayer;
using session_test::Bytes;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

using ProfileList = std::vector<std::shared_ptr<Profile>>;

const std::string profile_name = "class corva::tidewell::core::Profile";

// A player as the session makes one, with some progress in both properties.
std::shared_ptr<Profile> player(const std::string& name, int money) {
  auto profile = std::make_shared<Profile>(name);
  auto campaign = std::make_shared<CampaignPlayer>();
  campaign->add_money(money);
  campaign->set_level_result("beach", "level", std::make_shared<CampaignLevelResult>(core::level_result_gold_time));
  campaign->set_level_state("beach", "level", core::level_state_passed);
  auto tutorial = std::make_shared<TutorialPlayer>();
  tutorial->complete_action("first-step");
  tutorial->complete_action(name + "-step");
  profile->set_property(tutorial);
  profile->set_property(campaign);
  return profile;
}

std::vector<std::string> names_of(const Profiles& profiles) {
  std::vector<std::string> names;
  for (std::size_t index = 0; index < profiles.size(); ++index) names.push_back(profiles.profile_at(index)->name());
  return names;
}

// A profiles file as the list writes it, from profiles given as they are
// (null entries included), its count optionally in the -2 form.
std::string profiles_file(const ProfileList& profiles, bool extended_count = false) {
  std::stringbuf buffer;
  corva::io::OStream out(&buffer);
  out << std::int32_t{0};
  if (extended_count) out << std::int32_t{-2};
  out << static_cast<std::int32_t>(profiles.size());
  for (const auto& profile : profiles) out << profile;
  EXPECT_TRUE(out.good());
  return Bytes().raw("corva::io::Stream").i32(2).raw(buffer.str()).str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What the damaged file that the list kept aside last holds (each keeps a
// name of its own, which the player is told); the file is removed, so that
// a test may damage the list's file again and again.
std::string kept_aside(const Profiles& profiles) {
  const auto notice = profiles.trouble().take_notice();
  if (!notice || (notice->kind != core::SaveTrouble::Kind::players_kept_aside &&
                  notice->kind != core::SaveTrouble::Kind::players_partly_kept_aside))
    return "";
  const std::string bytes = read_file(notice->where);
  std::filesystem::remove(notice->where);
  return bytes;
}

// A property whose factory exists only while a test writes it.
struct StrayProperty : core::ProfileProperty {
  void save(corva::io::OStream& stream) const override { stream << std::int32_t{7}; }
  void load(corva::io::IStream& stream) override { stream >> value; }
  std::int32_t value = 0;
};

}  // namespace

CORVA_TYPE_NAME(StrayProperty, "class corva_test::StrayProperty");

TEST(Profiles, OneEmptyProfileIsTheGoldenFile) {
  TempFolder folder;
  const std::string path = folder.file("saves/profiles.dat");
  {
    Profiles profiles(path);
    profiles.add(std::make_shared<Profile>());
    profiles.save();
  }
  const std::string expected = Bytes()
                                   .raw("corva::io::Stream").i32(2).i32(0).i32(1)
                                   .marker().i32(2).i32(0).i32(0).sized(profile_name)
                                   .i32(12).i32(0).i32(0).i32(0)
                                   .marker().i32(3).i32(0).i32(0).sized("long").i32(4).i32(0)
                                   .str();
  EXPECT_EQ(expected.size(), 133u);
  EXPECT_EQ(read_file(path), expected);
}

TEST(Profiles, MissingFileGivesAnEmptyListAndTheDestructorWritesIt) {
  TempFolder folder;
  const std::string path = folder.file("saves/deeper/profiles.dat");
  {
    Profiles profiles(path);
    EXPECT_TRUE(profiles.empty());
    EXPECT_EQ(profiles.size(), 0u);
  }
  EXPECT_EQ(read_file(path), Bytes().raw("corva::io::Stream").i32(2).i32(0).i32(0).str());
}

TEST(Profiles, ListOperations) {
  TempFolder folder;
  Profiles profiles(folder.file("profiles.dat"));
  for (const char* name : {"Ann", "Bob", "Cid"}) profiles.add(std::make_shared<Profile>(name));
  profiles.add(std::make_shared<Profile>("Bob"));
  profiles.add(std::make_shared<Profile>("bob"));
  EXPECT_EQ(names_of(profiles), (std::vector<std::string>{"Ann", "Bob", "Cid", "bob"}));
  EXPECT_EQ(profiles.index_of("Cid"), 2u);
  EXPECT_EQ(profiles.index_of("Ci"), 4u);
  EXPECT_TRUE(profiles.contains("bob"));
  EXPECT_FALSE(profiles.contains("BOB"));
  EXPECT_EQ(profiles.find("Ann"), profiles.profile_at(0));
  EXPECT_EQ(profiles.find("nobody"), nullptr);
  EXPECT_EQ(profiles.profile_at(profiles.size()), nullptr);

  profiles.remove_at(4);  // not a profile: nothing changes
  profiles.remove_at(0);
  EXPECT_EQ(names_of(profiles), (std::vector<std::string>{"bob", "Bob", "Cid"}));
  profiles.remove_at(2);
  EXPECT_EQ(names_of(profiles), (std::vector<std::string>{"bob", "Bob"}));
}

// A name is shown and compared without the blanks at its ends (spaces,
// tabs, the code page's no-break space); the stored name keeps them.
TEST(Profiles, ShownNamesAreTrimmedAndComparedTrimmed) {
  const struct {
    const char* stored;
    const char* shown;
  } names[] = {{"Ann", "Ann"}, {"  Bob \t", "Bob"}, {"\xA0Zo\xE9 M\xFC\xDF\xA0", "Zo\xE9 M\xFC\xDF"},
               {"Mary  Ann", "Mary  Ann"}, {"   ", ""}, {"", ""}};
  for (const auto& name : names) EXPECT_EQ(core::shown_player_name(name.stored), name.shown) << name.stored;

  TempFolder folder;
  Profiles profiles(folder.file("profiles.dat"));
  profiles.add(std::make_shared<Profile>(" Bob "));
  EXPECT_EQ(profiles.profile_at(0)->name(), " Bob ") << "stored as given";
  EXPECT_TRUE(profiles.contains_shown("Bob"));
  EXPECT_TRUE(profiles.contains_shown("Bob  "));
  EXPECT_FALSE(profiles.contains_shown("bob"));
  EXPECT_FALSE(profiles.contains("Bob"));
}

TEST(Profiles, SaveAndLoadKeepEveryProfileAndProperty) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  {
    Profiles profiles(path);
    profiles.add(player("Ann", 30));
    profiles.add(player("Bob", 45));
  }
  const std::string bytes = read_file(path);
  // Each class is named once by its tag; later objects of it carry its tag
  // id. The property classes are also named by each profile's keys.
  for (const char* name : {"class corva::tidewell::core::Profile", "class corva::tidewell::core::CampaignLevelResult",
                           "long"})
    EXPECT_EQ(occurrences(bytes, name), 1u) << name;
  for (const char* name : {"class corva::tidewell::core::CampaignPlayer", "class corva::tidewell::core::TutorialPlayer"})
    EXPECT_EQ(occurrences(bytes, name), 3u) << name;
  EXPECT_LT(bytes.find("CampaignPlayer"), bytes.find("TutorialPlayer"));

  Profiles loaded(path);
  ASSERT_EQ(names_of(loaded), (std::vector<std::string>{"Ann", "Bob"}));
  const auto bob = loaded.profile_at(1);
  ASSERT_EQ(bob->properties().size(), 2u);
  EXPECT_EQ(bob->properties().begin()->first, "class corva::tidewell::core::CampaignPlayer");
  const auto campaign = bob->find_property<CampaignPlayer>();
  ASSERT_NE(campaign, nullptr);
  EXPECT_EQ(campaign->money(), 45);
  const auto result = std::dynamic_pointer_cast<CampaignLevelResult>(campaign->level_result("beach", "level"));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value(), core::level_result_gold_time);
  const auto tutorial = bob->find_property<TutorialPlayer>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->is_action_complete("Bob-step"));
  EXPECT_FALSE(tutorial->is_action_complete("Ann-step"));
  EXPECT_FALSE(bob->is_transaction_opened());
}

TEST(Profiles, LoadingKeepsDuplicateNamesTheExtendedCountAndSkipsNullEntries) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path, profiles_file({player("Ann", 1), nullptr, player("Ann", 2)}, true));
  Profiles profiles(path);
  ASSERT_EQ(names_of(profiles), (std::vector<std::string>{"Ann", "Ann"}));
  EXPECT_EQ(profiles.profile_at(1)->find_property<CampaignPlayer>()->money(), 2);
  EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

// The profile holding it is passed over by its recorded size; the players
// before and after it are loaded, and the player is told how many were not.
TEST(Profiles, AProfileHoldingAClassWithoutFactoryIsPassedOverAndTheFileKeptAside) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  std::string bytes;
  {
    corva::Factory<StrayProperty, 3> only_while_writing;
    auto stray = player("Bob", 2);
    stray->set_property(std::make_shared<StrayProperty>());
    bytes = profiles_file({player("Ann", 1), stray, player("Cid", 3)});
  }
  write_file(path, bytes);
  {
    Profiles profiles(path);
    EXPECT_EQ(names_of(profiles), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(read_file(path + ".bad"), bytes);
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto notice = profiles.trouble().take_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_partly_kept_aside);
    EXPECT_EQ(notice->where, path + ".bad");
    EXPECT_EQ(notice->read_players, 2u);
  }
  // What could be read is saved anew; the damaged file stays aside.
  EXPECT_EQ(names_of(Profiles(path)), (std::vector<std::string>{"Ann", "Cid"}));
  EXPECT_EQ(read_file(path + ".bad"), bytes);
}

// A campaign stored under the tutorial's key (or the other way round) would be
// used as the class its key names: such a profile is damaged and passed over,
// and a profile holding such a property in memory answers nothing for that class.
TEST(Profiles, APropertyOfAnotherClassThanItsKeyLosesItsProfileAndIsNeverCast) {
  const std::string campaign_key = corva::type_name<CampaignPlayer>();
  const std::string tutorial_key = corva::type_name<TutorialPlayer>();
  const struct {
    std::string key;
    std::shared_ptr<core::ProfileProperty> property;
  } swaps[] = {
      {campaign_key, std::make_shared<TutorialPlayer>()},
      {tutorial_key, std::make_shared<CampaignPlayer>()},
  };
  for (const auto& swap : swaps) {
    SCOPED_TRACE(swap.key);
    auto swapped = std::make_shared<Profile>("Bob");
    swapped->set_property_by_type_name(swap.key, swap.property);
    EXPECT_EQ(swapped->find_property<CampaignPlayer>(), nullptr);
    EXPECT_EQ(swapped->find_property<TutorialPlayer>(), nullptr);

    TempFolder folder;
    const std::string path = folder.file("profiles.dat");
    const std::string bytes = profiles_file({player("Ann", 1), swapped, player("Cid", 3)});
    write_file(path, bytes);
    Profiles profiles(path);
    EXPECT_EQ(names_of(profiles), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_EQ(read_file(path + ".bad"), bytes);
  }
}

// One byte changed in a file of three players. A record whose body cannot be
// read is passed over by its recorded size; a class name that names no class
// is read as the class the reader knows it must be (the list holds profiles,
// a property's key names its class, a campaign's results are campaign
// results), so the later records that share the damaged name read too, and
// nothing is lost, even where the first record fails before it names the
// classes that the later records' tags refer to. Where a record's own size
// is damaged nothing tells where the next one begins: the players before it
// are kept.
TEST(Profiles, OneChangedByteLosesAtMostThePlayerWhoseRecordHoldsIt) {
  const std::string bytes = profiles_file({player("Ann", 1), player("Bob", 2), player("Cid", 3)});
  const auto nth = [&](const std::string& part, int n) {
    std::size_t at = bytes.find(part);
    while (--n > 0) at = bytes.find(part, at + 1);
    return at;
  };
  const std::string campaign = "class corva::tidewell::core::CampaignPlayer";
  const std::size_t class_letter = std::string("class corva::tidewell::core::").size();
  // A body begins with the record version and the name: its size word is before them.
  const std::size_t ann_size = nth("Ann", 1) - 12, bob_size = nth("Bob", 1) - 12;
  const struct {
    const char* what;
    std::size_t at;
    std::uint8_t value;
    std::vector<std::string> loaded;
  } cases[] = {
      {"the profile class's name, in the first tag", nth(profile_name, 1) + class_letter, 'Q', {"Ann", "Bob", "Cid"}},
      {"the campaign class's name in Ann's tag", nth(campaign, 2) + class_letter, 'D', {"Ann", "Bob", "Cid"}},
      {"the result class's name in Ann's tag", nth("CampaignLevelResult", 1), 'D', {"Ann", "Bob", "Cid"}},
      {"the campaign's key in Bob's record", nth(campaign, 3) + class_letter, 'D', {"Ann", "Cid"}},
      {"the tutorial's key in Ann's record", nth("TutorialPlayer", 1), 'U', {"Bob", "Cid"}},
      {"Bob's name length", nth("Bob", 1) - 4, 0x7F, {"Ann", "Cid"}},
      {"Ann's name length, before her record names the classes", nth("Ann", 1) - 4, 0x7F, {"Bob", "Cid"}},
      {"a level state of Cid's campaign", nth("beach-level", 6) + 11, 3, {"Ann", "Bob"}},
      {"Bob's body size", bob_size, static_cast<std::uint8_t>(bytes[bob_size] + 1), {"Ann"}},
      {"Ann's body size, past the data", ann_size + 3, 0x7F, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("profiles.dat");
    std::string damaged = bytes;
    ASSERT_NE(damaged[c.at], static_cast<char>(c.value));
    damaged[c.at] = static_cast<char>(c.value);
    write_file(path, damaged);
    Profiles profiles(path);
    EXPECT_EQ(names_of(profiles), c.loaded);
    for (std::size_t index = 0; index < profiles.size(); ++index) {
      const auto campaign_player = profiles.profile_at(index)->find_property<CampaignPlayer>();
      ASSERT_NE(campaign_player, nullptr);
      EXPECT_NE(campaign_player->level_result("beach", "level"), nullptr);
      EXPECT_NE(profiles.profile_at(index)->find_property<TutorialPlayer>(), nullptr);
    }
    const auto notice = profiles.trouble().take_notice();
    if (c.loaded.size() == 3) {
      EXPECT_FALSE(notice) << "nothing was lost";
      EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
      continue;
    }
    ASSERT_TRUE(notice);
    if (c.loaded.empty()) {
      EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_kept_aside);
    } else {
      EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_partly_kept_aside);
      EXPECT_EQ(notice->read_players, c.loaded.size());
    }
    EXPECT_EQ(read_file(notice->where), damaged);
  }
}

// The count at the head of the list that does not tell how many players
// follow (a byte changed in it, or put into the header before it): every
// player whose record can be read is loaded, past the count too, the file is
// kept aside as it was, and the player is to be told how many were read.
TEST(Profiles, ACountThatDoesNotTellHowManyFollowLosesNoReadablePlayer) {
  const std::string bytes = profiles_file({player("Ann", 1), player("Bob", 2), player("Cid", 3)});
  constexpr std::size_t count_at = 25;
  const auto with_count = [&](const std::string& count) { return std::string(bytes).replace(count_at, 4, count); };
  const auto inserted = [&](std::size_t at, char byte) { return std::string(bytes).insert(at, 1, byte); };
  const std::vector<std::string> all{"Ann", "Bob", "Cid"};
  const struct {
    const char* what;
    std::string damaged;
    std::vector<std::string> loaded;
  } cases[] = {
      {"lowered by one", with_count(Bytes().i32(2).str()), all},
      {"lowered to one", with_count(Bytes().i32(1).str()), all},
      {"raised by one", with_count(Bytes().i32(4).str()), all},
      {"zero", with_count(Bytes().i32(0).str()), all},
      {"negative: its last byte changed", with_count(Bytes().i32(0x80000003).str()), all},
      {"more than the file could hold", with_count(Bytes().i32(0x00030003).str()), all},
      {"the extended form, lowered", std::string(bytes).replace(count_at, 4, Bytes().i32(-2).i32(1).str()), all},
      {"the extended form's mark over the count: no record can be read", with_count(Bytes().i32(-2).str()), {}},
      {"a byte put in before the count: no record can be read", inserted(count_at, 0), {}},
      {"a byte put into the version: no record can be read", inserted(22, 7), {}},
      {"a byte put into the stream's name", inserted(3, 'x'), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder.file("profiles.dat");
    write_file(path, c.damaged);
    {
      Profiles profiles(path);
      EXPECT_EQ(names_of(profiles), c.loaded);
      for (std::size_t index = 0; index < profiles.size(); ++index)
        EXPECT_EQ(profiles.profile_at(index)->find_property<CampaignPlayer>()->money(),
                  static_cast<int>(index + 4 - profiles.size()));
      EXPECT_EQ(read_file(path + ".bad"), c.damaged);
      const auto notice = profiles.trouble().take_notice();
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->kind, c.loaded.empty() ? core::SaveTrouble::Kind::players_kept_aside
                                               : core::SaveTrouble::Kind::players_partly_kept_aside);
      EXPECT_EQ(notice->read_players, c.loaded.size());
    }
    // The players read are saved anew, with the right count; the damaged file stays aside.
    EXPECT_EQ(names_of(Profiles(path)), c.loaded);
    EXPECT_EQ(read_file(path + ".bad"), c.damaged);
  }
}

// Whatever byte is put in anywhere before the first record, the file is not
// taken as whole: it is kept aside as it was before anything is saved.
TEST(Profiles, AByteInsertedIntoTheHeaderNeverLetsTheFileBeSavedOver) {
  const std::string bytes = profiles_file({player("Ann", 1), player("Bob", 2), player("Cid", 3)});
  for (std::size_t at = 0; at <= 29; ++at) {
    for (const char byte : {'\0', '\3', '\xFF'}) {
      SCOPED_TRACE(testing::Message() << "at " << at << ", byte " << int(byte));
      TempFolder folder;
      const std::string path = folder.file("profiles.dat");
      const std::string damaged = std::string(bytes).insert(at, 1, byte);
      write_file(path, damaged);
      Profiles profiles(path);
      EXPECT_LE(profiles.size(), 3u);
      EXPECT_EQ(read_file(path + ".bad"), damaged);
    }
  }
}

// Each damaged file keeps a name of its own; a later damage never replaces an
// earlier one, and the player is to be told which name it got.
TEST(Profiles, EveryDamagedFileIsKeptAsideUnderANameOfItsOwn) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path + ".bad", "damaged before");
  write_file(path + ".bad-2", "damaged twice before");
  write_file(path, "damaged now");
  Profiles profiles(path);
  EXPECT_TRUE(profiles.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(read_file(path + ".bad"), "damaged before");
  EXPECT_EQ(read_file(path + ".bad-2"), "damaged twice before");
  EXPECT_EQ(read_file(path + ".bad-3"), "damaged now");
  const auto notice = profiles.trouble().take_notice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_kept_aside);
  EXPECT_EQ(notice->where, path + ".bad-3");
  EXPECT_FALSE(profiles.trouble().take_notice()) << "told once";
}

// A file that cannot be moved aside (its name has no room for ".bad"), or
// that cannot even be opened (its permission lost), stays where it is and
// is never saved over; the player is to be told.
TEST(Profiles, AnUnreadableFileThatCannotBeKeptAsideIsNeverSavedOver) {
  TempFolder folder;
  const std::string longest_name = std::string(252, 'p');
  const struct {
    const char* what;
    std::string name;
    std::filesystem::perms permissions;
  } cases[] = {
      {"damaged, no room for the new name", longest_name, std::filesystem::perms::owner_all},
      {"not readable", "profiles.dat", std::filesystem::perms::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.file(c.name);
    write_file(path, "damaged");
    std::filesystem::permissions(path, c.permissions);
    // Root reads what it likes: nothing is lost there to test.
    if (c.permissions == std::filesystem::perms::none && ::access(path.c_str(), R_OK) == 0) continue;
    {
      Profiles profiles(path);
      profiles.add(player("Ann", 1));
      EXPECT_FALSE(profiles.save());
      const auto notice = profiles.trouble().take_notice();
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::players_left_in_place);
      EXPECT_EQ(notice->where, path);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    EXPECT_EQ(read_file(path), "damaged");
  }
}

// One list loads every cut in turn, from the shortest: a load that fails
// before the list's count keeps the list as it was, so it stays a prefix.
TEST(Profiles, EveryTruncationLoadsTheCompleteProfilesBeforeIt) {
  TempFolder folder;
  const std::string source = folder.file("source/profiles.dat");
  const std::vector<std::string> names{"Ann", "Bob", "Cid"};
  {
    Profiles profiles(source);
    for (std::size_t index = 0; index < names.size(); ++index)
      profiles.add(player(names[index], 10 * static_cast<int>(index + 1)));
  }
  const std::string bytes = read_file(source);
  const std::string path = folder.file("profiles.dat");
  Profiles profiles(path);
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    SCOPED_TRACE(length);
    write_file(path, bytes.substr(0, length));
    profiles.load();
    ASSERT_LT(profiles.size(), names.size());
    for (std::size_t index = 0; index < profiles.size(); ++index) {
      const auto profile = profiles.profile_at(index);
      ASSERT_EQ(profile->name(), names[index]);
      ASSERT_EQ(profile->find_property<CampaignPlayer>()->money(), 10 * static_cast<int>(index + 1));
      ASSERT_NE(profile->find_property<TutorialPlayer>(), nullptr);
    }
    ASSERT_EQ(kept_aside(profiles), bytes.substr(0, length));
    if (length == bytes.size() - 1) {
      EXPECT_EQ(profiles.size(), 2u);
    }
  }
}

TEST(Profiles, CountsAndLengthsOutOfRangeFailCleanly) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  const std::string header = Bytes().raw("corva::io::Stream").i32(2).i32(0).str();
  const std::string good = profiles_file({player("Ann", 1)});
  // The profile's name length sits after the list count, the object header,
  // the tag of the class, the body size and the record version.
  const std::size_t name_length_at = 29 + 12 + 8 + profile_name.size() + 4 + 4;
  std::string huge_name = good;
  huge_name.replace(name_length_at, 4, Bytes().i32(0x7FFFFFF0).str());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"negative count", Bytes(header).i32(-7).str()},
      {"huge count", Bytes(header).i32(0x7FFFFFFF).str()},
      {"huge extended count", Bytes(header).i32(-2).i32(0x40000000).str()},
      {"huge name length", huge_name},
      {"not a stream at all", "garbage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, c.bytes);
    Profiles profiles(path);
    EXPECT_TRUE(profiles.empty());
    EXPECT_EQ(kept_aside(profiles), c.bytes);
  }
}

// A save that fails never raises: the player is to be told once where the
// progress could not go, however often the saves fail after that.
TEST(Profiles, AFolderThatCannotBeMadeWritesNothingAndIsToldOnce) {
  TempFolder folder;
  write_file(folder.file("blocker"), "a file where a folder should be");
  const std::string path = folder.file("blocker/saves/profiles.dat");
  {
    Profiles profiles(path);
    profiles.add(player("Ann", 1));
    EXPECT_FALSE(profiles.save());
    EXPECT_FALSE(profiles.save());
    const auto notice = profiles.trouble().take_notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, core::SaveTrouble::Kind::save_failed);
    EXPECT_EQ(notice->where, folder.file("blocker/saves"));
    EXPECT_FALSE(profiles.save());
    EXPECT_FALSE(profiles.trouble().take_notice());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

namespace {

// Runs `body` in a child process and answers its exit code (-1 when it did
// not exit normally).
template <class Body>
int exit_code_in_child(Body body) {
  // The record opens the process's log here, so that the child shares it
  // instead of opening (and first moving aside) a log of its own.
  static corva::LogChannel channel("Core.Profiles.Test", corva::log_channel_info, 0);
  channel << "Running a save in a child process" << std::endl;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::size_t files_in(const std::string& folder) {
  const std::filesystem::directory_iterator listing(folder);
  return static_cast<std::size_t>(std::distance(begin(listing), end(listing)));
}

}  // namespace

// A save cut short at every byte fails and leaves the previous file whole,
// with no temporary file beside it. The child raises the limit one byte at a
// time until the save goes through.
TEST(Profiles, ASaveInterruptedAtAnyByteLeavesThePreviousFile) {
  TempFolder folder;
  const std::string path = folder.file("saves/profiles.dat");
  Profiles profiles(path);
  profiles.add(player("Ann", 10));
  profiles.add(player("Bob", 20));
  profiles.save();
  const std::string previous = read_file(path);
  profiles.add(player("Cid", 30));
  enum { saved_after_every_failure, saved_too_early, previous_file_changed, file_left_behind };
  const int code = exit_code_in_child([&] {
    for (rlim_t limit = 0;; ++limit) {
      const test_support::FileSizeLimit small_disk(limit);
      if (profiles.save()) return limit >= previous.size() ? saved_after_every_failure : saved_too_early;
      if (read_file(path) != previous) return previous_file_changed;
      if (files_in(folder.file("saves")) != 1) return file_left_behind;
    }
  });
  EXPECT_EQ(code, saved_after_every_failure);
  EXPECT_EQ(files_in(folder.file("saves")), 1u);
  EXPECT_EQ(names_of(Profiles(path)), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
}

TEST(Profiles, TheDestructorLogsAFailedSaveInsteadOfThrowing) {
  TempFolder folder;
  const std::string path = folder.file("profiles.dat");
  write_file(path, profiles_file({player("Ann", 1)}));
  const std::string previous = read_file(path);
  const int code = exit_code_in_child([&] {
    const test_support::FileSizeLimit full_disk(0);
    {
      Profiles profiles(path);
      profiles.add(player("Bob", 2));
    }
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(path), previous);
}

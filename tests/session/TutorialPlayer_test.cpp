/*
 * Checks the tutorial progress of a player: which actions are complete, whether the leaving flag
 * is set, and how both survive saving, loading and copying. State is mostly judged by its saved
 * bytes: a version, a counted list of action names and, from version 1 on, a flag byte. Bare
 * records go through saved_record and read_record, while saved_shared and read_shared add the
 * object reference around them, where damage has to surface as a failure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TutorialPlayer.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/io/Failure.hpp"
#include "session/record_bytes.hpp"

namespace {

using corva::tidewell::core::TutorialPlayer;
using session_test::Bytes;

const std::string tutorial_name = "class corva::tidewell::core::TutorialPlayer";

// Wraps a body as the first object of a stream, with the ids 2 and 3 that a fresh output stream
// gives out. The body size is computed, so a bad body still sits in a well-formed reference.
std::string tutorial_object(const std::string& body) { return Bytes().new_shared(2, 3, tutorial_name, body).str(); }

TEST(TutorialPlayer, CompletesAnActionOnce) {
  TutorialPlayer player;
  // Completing an action twice stores it once, so the record below has a count of 1. Names match
  // exactly: another case or a trailing blank is a different action.
  player.complete_action("welcome");
  player.complete_action("welcome");
  EXPECT_TRUE(player.is_action_complete("welcome"));
  EXPECT_FALSE(player.is_action_complete("Welcome"));
  EXPECT_FALSE(player.is_action_complete("welcome "));
  EXPECT_EQ(session_test::saved_record(player), Bytes().i32(1).i32(1).sized("welcome").u8(0).str());
}

TEST(TutorialPlayer, TheLeavingCustomerFlagOnlyGetsSet) {
  TutorialPlayer player;
  EXPECT_FALSE(player.customer_wanted_to_leave());
  player.set_customer_wanted_to_leave();
  // A second call leaves the flag set; it does not toggle.
  player.set_customer_wanted_to_leave();
  EXPECT_TRUE(player.customer_wanted_to_leave());
}

TEST(TutorialPlayerRecord, WritesTheCurrentVersion) {
  // An empty player takes 9 bytes: version, count 0 and the flag byte.
  EXPECT_EQ(session_test::saved_record(TutorialPlayer()), Bytes().i32(1).i32(0).u8(0).str());
  TutorialPlayer player;
  // "welcome" is completed first and written first although "build" sorts before it, so the list
  // keeps the order of completion.
  player.complete_action("welcome");
  player.complete_action("build");
  player.set_customer_wanted_to_leave();
  EXPECT_EQ(session_test::saved_record(player),
            Bytes().i32(1).i32(2).sized("welcome").sized("build").u8(1).str());
}

// Both versions are read, the actions in their order; a list count may take
// the long form (-2, then the count).
TEST(TutorialPlayerRecord, ReadsBothVersions) {
  struct Case {
    const char* what;
    std::string bytes;
    bool wanted_to_leave;
  };
  // Version 0 ends after the list, so its flag must come out false. The long form stores -2 and
  // then the real count, 2.
  const Case cases[] = {
      {"version 0", Bytes().i32(0).i32(2).sized("welcome").sized("build").str(), false},
      {"version 1", Bytes().i32(1).i32(2).sized("welcome").sized("build").u8(1).str(), true},
      {"version 1, long count", Bytes().i32(1).i32(-2).i32(2).sized("welcome").sized("build").u8(0).str(), false},
  };
  for (const Case& stored : cases) {
    SCOPED_TRACE(stored.what);
    TutorialPlayer player;
    // Requiring the end of the record catches a reader that leaves the version 1 flag byte unread.
    EXPECT_TRUE(session_test::read_record(player, stored.bytes).consumed_all);
    EXPECT_TRUE(player.is_action_complete("welcome"));
    EXPECT_TRUE(player.is_action_complete("build"));
    EXPECT_EQ(player.customer_wanted_to_leave(), stored.wanted_to_leave);
    // Written back in the current version with the order kept.
    EXPECT_EQ(session_test::saved_record(player),
              Bytes().i32(1).i32(2).sized("welcome").sized("build").u8(stored.wanted_to_leave).str());
  }
}

TEST(TutorialPlayerRecord, TravelsAsASharedObjectAndCopies) {
  auto player = std::make_shared<TutorialPlayer>();
  player->complete_action("welcome");
  const std::string body = session_test::saved_record(*player);
  const std::string written = session_test::saved_shared(player);
  EXPECT_EQ(written, tutorial_object(body));
  const auto read = session_test::read_shared<TutorialPlayer>(written, session_test::profile_file_mask);
  ASSERT_TRUE(read);
  EXPECT_EQ(session_test::saved_record(*read), body);

  // The copy arrives as a plain stream object, so its class is checked before its record is
  // compared with the original's.
  std::unique_ptr<corva::io::Object> cloned(corva::clone_by_type_name(*player));
  ASSERT_TRUE(dynamic_cast<TutorialPlayer*>(cloned.get()));
  EXPECT_EQ(session_test::saved_record(*cloned), body);
}

TEST(TutorialPlayerRecord, AVersionTheReaderDoesNotKnowEndsTheLoad) {
  // These lie just below and above the known versions 0 and 1, plus the largest value. The rest of
  // the body is a valid empty player, so only the version can cause the failure.
  for (int version : {-1, 2, 0x7FFFFFFF}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::string bytes = tutorial_object(Bytes().i32(version).i32(0).u8(0).str());
    EXPECT_THROW(session_test::read_shared<TutorialPlayer>(bytes, session_test::profile_file_mask), corva::io::Failure);
    bool failed = false;
    // With mask 0 the same failure stays in the stream state: no exception, a null pointer and the
    // failed flag set.
    EXPECT_FALSE(session_test::read_shared<TutorialPlayer>(bytes, 0, &failed));
    EXPECT_TRUE(failed);
  }
}

TEST(TutorialPlayerRecord, DamagedRecordsFailCleanly) {
  auto player = std::make_shared<TutorialPlayer>();
  player->complete_action("welcome");
  player->complete_action("build");
  const std::string whole = session_test::saved_shared(player);
  // The last 32 bytes are the count record that follows the player. A cut there leaves the
  // player's body whole, yet the read must still fail and return nothing.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string cut = whole.substr(0, length);
    EXPECT_THROW(session_test::read_shared<TutorialPlayer>(cut, session_test::profile_file_mask), corva::io::Failure);
    bool failed = false;
    EXPECT_FALSE(session_test::read_shared<TutorialPlayer>(cut, 0, &failed));
    EXPECT_TRUE(failed);
  }
  // In turn: a count far beyond the data, a negative count that is not the long-form mark -2, a
  // long form with count -1, and one action whose text length runs past the end.
  for (const std::string& body : {Bytes().i32(1).i32(0x7FFFFFFF).str(), Bytes().i32(1).i32(-3).str(),
                                  Bytes().i32(1).i32(-2).i32(-1).str(), Bytes().i32(1).i32(1).i32(0x7FFFFFF0).str()}) {
    EXPECT_THROW(session_test::read_shared<TutorialPlayer>(tutorial_object(body), session_test::profile_file_mask),
                 corva::io::Failure);
  }
}

}  // namespace

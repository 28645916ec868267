// The ambient audio player: when each piece of a level's list starts under
// the sequence and the random policies, traced against a clock of its own,
// and how it gets past lists and files that are wrong.
#include "gui/controllers/AmbientAudioPlayer.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioServices.hpp"
#include "engine/engine_test_support.hpp"
#include "gamedata/gamedata_test_support.hpp"
#include "gui/characters/loader_fixture.hpp"
#include "platform/crt_random.hpp"
#include "support/TempFolder.hpp"

namespace {

using corva::tidewell::gui::AmbientAudioPlayer;

// Sounds and songs that play for the length the test gives their file, on
// the test's clock; every start is traced as "<seconds> <file>".
class ClockedAudio : public corva::tidewell::core::AudioServices {
 public:
  // Sounds and music share load() and its counter, so an id is unique across both and files can
  // name either kind.
  int load_sound_by_name(const std::string& path, bool) override { return load(path); }
  void unload_sound(int) override { ++unloads; }
  int play_loaded_sound(int sound_id, bool) override {
    start(sound_id);
    // Each play gets an instance of its own, so one loaded sound can overlap itself. The end is
    // fixed here from the clock and the file's length.
    instances[++last_instance] = {sound_id, now + lengths[files[sound_id]]};
    return last_instance;
  }
  void release_sound(int instance_id) override { instances.erase(instance_id); }
  bool is_sound_instance_playing(int instance_id) override {
    const auto found = instances.find(instance_id);
    // The comparison is strict: a 2 s sound started at 0 still plays at 1.5 but no longer at 2.0,
    // so a follow-up may start in that very frame. A released instance is not found and counts as
    // silent.
    return found != instances.end() && found->second.end > now;
  }
  double sound_instance_volume(int) override { return 1.0; }
  void set_sound_instance_level(int, double) override {}
  void set_sound_instance_volume(int, int) override {}

  int load_music(const std::string& path) override { return load(path); }
  void unload_music(int) override { ++unloads; }
  void play_music(int song_id, int, bool) override {
    start(song_id);
    // Music is tracked by song id, not by instance, so playing a song again overwrites its end.
    song_ends[song_id] = now + lengths[files[song_id]];
  }
  void stop_music(int song_id) override { song_ends.erase(song_id); }
  // The count() check comes first because operator[] would insert an entry for an unknown song,
  // and anything_playing() treats an entry as music not yet stopped.
  bool is_music_playing(int song_id) override { return song_ends.count(song_id) != 0 && song_ends[song_id] > now; }
  void set_song_volume(int, int) override {}
  void fade_out_music(int, bool, double) override {}

  bool anything_playing() {
    for (auto& [id, instance] : instances)
      if (instance.end > now) return true;
    // A song counts until stop_music() erases it, even after its time has run out, whereas a sound
    // counts only while its end lies ahead.
    return !song_ends.empty();
  }

  float now = 0.0f;
  // Keyed by the full path including "data/". A file without an entry gets length 0 from
  // operator[] and ends at once.
  std::map<std::string, float> lengths;
  std::vector<std::string> missing;
  std::vector<std::string> trace;
  int loads = 0;
  int unloads = 0;

 private:
  struct Instance {
    int sound;
    float end;
  };

  int load(const std::string& path) {
    // Counted before the check for missing files, so failed attempts are included and a retry
    // would be visible.
    ++loads;
    for (const std::string& file : missing)
      if (file == path) return -1;
    files[++last_id] = path;
    return last_id;
  }
  void start(int id) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.2f", now);
    // Keeps what follows the last slash. Without a slash, rfind() returns npos, which wraps to 0
    // when 1 is added, and the whole name remains.
    trace.push_back(std::string(seconds) + " " + files[id].substr(files[id].rfind('/') + 1));
  }

  std::map<int, std::string> files;
  std::map<int, Instance> instances;
  std::map<int, float> song_ends;
  int last_id = 0;
  int last_instance = 0;
};

// Text exactly as it goes into the XML attributes, so tests can also write malformed intervals and
// unknown types.
struct Piece {
  const char* type;
  const char* name;
  const char* time_interval;
  const char* pause;
  const char* start_delay_interval;
};

class AmbientAudioPlayerTest : public ::testing::Test {
 protected:
  // A fixed seed makes the random policy draw the same times on every run, which the traced
  // schedule below relies on.
  AmbientAudioPlayerTest() { platform::crt_srand(1); }

  // The list "root/beaches/cove/audio-ambient/sound" of the pieces, each
  // lasting `length` seconds, registered under "audio-ambient".
  std::unique_ptr<AmbientAudioPlayer> player(const std::string& policy, const std::vector<Piece>& pieces,
                                             float length) {
    std::string entries;
    for (const Piece& piece : pieces) {
      entries += std::string("<audio. type=\"") + piece.type + "\" path=\"sounds/ambient/" + piece.name +
                 "\" time_interval=\"" + piece.time_interval + "\" pause=\"" + piece.pause +
                 "\" start_delay_interval=\"" + piece.start_delay_interval + "\"/>";
      // The player asks for the path with "data/" in front, so the length is stored under that
      // name.
      audio->lengths[std::string("data/sounds/ambient/") + piece.name] = length;
    }
    const std::string file = folder.path() + "/ambient.xml";
    test_support::write_file(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><beaches><cove>"
                                   "<audio-ambient><sound type=\"" +
                                       policy + "\">" + entries + "</sound></audio-ambient></cove></beaches></root>\n");
    registry.get().load("audio-ambient", file);
    // The player takes whatever audio points to now. A test that wants a fresh clock has to
    // replace audio before calling this.
    auto made = std::make_unique<AmbientAudioPlayer>("root/beaches/cove/audio-ambient/sound", "audio-ambient", audio);
    made->load();
    return made;
  }

  // Half-second frames up to the time.
  void play_until(AmbientAudioPlayer& player, float seconds) {
    // The limit is a time on the clock, not a duration, so a second call carries on from where the
    // clock stands. The clock moves before update(), which makes 0.5 the first time an update
    // sees. A start traced at 0.00 therefore happened before any update.
    while (audio->now < seconds) {
      audio->now += 0.5f;
      player.update(0.5f);
    }
  }

  engine_test::CurrentFolder folder;
  gamedata_test::ScopedRegistry registry;
  loader_test::DataFolders data_folders;
  std::shared_ptr<ClockedAudio> audio = std::make_shared<ClockedAudio>();
};

TEST_F(AmbientAudioPlayerTest, ASequencePlaysEachPieceItsPauseAfterThePieceBeforeHasEnded) {
  auto ambient = player("sequence", {{"sound", "surf", "0; 0", "3", "0; 0"}, {"music", "waves", "0; 0", "5", "0; 0"}},
                        2.0f);
  play_until(*ambient, 30.0f);
  // Each piece lasts 2 s: the surf ends at 2, the waves start 3 s later and
  // end at 7, the surf comes back 5 s after that.
  EXPECT_EQ(audio->trace, (std::vector<std::string>{"0.00 surf", "5.00 waves", "12.00 surf", "17.00 waves",
                                                    "24.00 surf", "29.00 waves"}));
}

TEST_F(AmbientAudioPlayerTest, ASequenceOfOnePiecePlaysItAgainAfterEachPause) {
  auto ambient = player("sequence", {{"sound", "crickets", "0; 0", "6", "0; 0"}}, 1.5f);
  play_until(*ambient, 20.0f);
  // 1.5 s of sound and 6 s of pause make a period of 7.5 s.
  EXPECT_EQ(audio->trace, (std::vector<std::string>{"0.00 crickets", "7.50 crickets", "15.00 crickets"}));
  EXPECT_EQ(audio->loads, 1) << "one unit serves every play";
}

// The schedule of seed 1: every piece waits its start delay, then a time
// drawn anew from its interval after each start, playing or not.
TEST_F(AmbientAudioPlayerTest, RandomPiecesKeepSchedulesOfTheirOwn) {
  // At 30 s each, the pieces outlast their intervals, so they are started again while still
  // sounding: the surf of 2.00 is followed by one at 14.00.
  auto ambient = player("random", {{"sound", "surf", "10; 20", "0", "2; 2"}, {"sound", "gull", "4; 6", "0", "0; 3"}},
                        30.0f);
  play_until(*ambient, 60.0f);
  // The times depend on the order of the draws as well as on the seed. One more draw, or the two
  // pieces drawn in another order, changes this list.
  EXPECT_EQ(audio->trace,
            (std::vector<std::string>{"2.00 surf", "2.00 gull", "8.00 gull", "13.50 gull", "14.00 surf",
                                      "18.50 gull", "24.50 gull", "28.00 surf", "30.50 gull", "35.00 gull",
                                      "41.00 gull", "45.50 surf", "46.50 gull", "51.50 gull", "56.00 gull"}));
  std::vector<float> surf;
  // std::stof() stops at the blank after the number, so the traced line can be passed whole.
  for (const std::string& start : audio->trace)
    if (start.find("surf") != std::string::npos) surf.push_back(std::stof(start));
  for (std::size_t i = 1; i < surf.size(); ++i) {
    EXPECT_GE(surf[i] - surf[i - 1], 10.0f);
    EXPECT_LE(surf[i] - surf[i - 1], 20.5f) << "at most one frame late";
  }
}

// "0; 0" between plays used to start the piece again in every frame.
TEST_F(AmbientAudioPlayerTest, ARandomPieceWithoutTimeBetweenPlaysStartsAgainOnlyOnceItHasEnded) {
  // With nothing to wait for, the end of the sound decides: started at 0.50 and 3 s long, it is
  // over in the frame at 3.50 and starts again there.
  auto ambient = player("random", {{"sound", "surf", "0; 0", "0", "0; 0"}}, 3.0f);
  play_until(*ambient, 10.0f);
  EXPECT_EQ(audio->trace, (std::vector<std::string>{"0.50 surf", "3.50 surf", "6.50 surf", "9.50 surf"}));
}

TEST_F(AmbientAudioPlayerTest, StartDelaysReadTheLeadingNumberOfEachSideAndNothingElse) {
  const struct {
    // Blanks before the number and letters after it are accepted. "soon" and "inf" give no usable
    // number and count as no delay, so the piece starts in the first frame, at 0.50.
    const char* interval;
    const char* first_start;
  } cases[] = {{"2; 2", "2.00"}, {"  3.5 ;3.5 s", "3.50"}, {"soon", "0.50"}, {"inf; inf", "0.50"}};
  for (const auto& entry : cases) {
    audio = std::make_shared<ClockedAudio>();
    // An interval of 100 s keeps a second start out of the 5 s that are played.
    auto ambient = player("random", {{"sound", "gull", "100; 100", "0", entry.interval}}, 1.0f);
    play_until(*ambient, 5.0f);
    ASSERT_FALSE(audio->trace.empty()) << entry.interval;
    EXPECT_EQ(audio->trace.front(), std::string(entry.first_start) + " gull") << entry.interval;
  }
}

// A wrong policy or type used to raise out of the level's start.
TEST_F(AmbientAudioPlayerTest, AWrongListOrEntryIsLeftOutAndTheLevelPlaysOn) {
  for (const char* policy : {"shuffle", ""}) {
    auto silent = player(policy, {{"sound", "surf", "0; 0", "1", "0; 0"}}, 1.0f);
    play_until(*silent, 3.0f);
    EXPECT_TRUE(audio->trace.empty()) << policy;
  }
  audio = std::make_shared<ClockedAudio>();
  // The two wrong entries leave neither a start nor a pause behind: surf runs from 0 to 1, waits 1
  // s, and waves follows at 2.
  auto ambient = player("sequence",
                        {{"noise", "hiss", "0; 0", "1", "0; 0"}, {"sound", "surf", "0; 0", "1", "0; 0"},
                         {"", "nothing", "0; 0", "1", "0; 0"}, {"music", "waves", "0; 0", "1", "0; 0"}},
                        1.0f);
  play_until(*ambient, 5.0f);
  EXPECT_EQ(audio->trace, (std::vector<std::string>{"0.00 surf", "2.00 waves", "4.00 surf"}));
  auto empty = player("random", {}, 1.0f);
  // The clock already stands at 5, so this runs six more frames, which an empty list has to
  // survive. Nothing is compared afterwards.
  play_until(*empty, 8.0f);
}

TEST_F(AmbientAudioPlayerTest, AFileThatDoesNotLoadIsTriedOnceAndTheOthersPlay) {
  // Has to be set before player(), which loads the list.
  audio->missing = {"data/sounds/ambient/gone"};
  auto ambient = player("random", {{"music", "gone", "0; 0", "0", "0; 0"}, {"sound", "surf", "2; 2", "0", "0; 0"}},
                        1.0f);
  play_until(*ambient, 5.0f);
  // One failed attempt and one load of the surf. The missing piece has no delay and no interval,
  // so trying it again whenever it was due would raise the count.
  EXPECT_EQ(audio->loads, 2);
  EXPECT_EQ(audio->trace, (std::vector<std::string>{"0.50 surf", "2.50 surf", "4.50 surf"}));
}

TEST_F(AmbientAudioPlayerTest, ThePiecesStopAndUnloadWithThePlayer) {
  auto ambient =
      player("random", {{"sound", "surf", "10; 10", "0", "0; 0"}, {"music", "waves", "10; 10", "0", "0; 0"}}, 60.0f);
  // Both pieces last 60 s, so at 2 s neither can have ended by itself and the silence checked
  // below must come from the player's destruction.
  play_until(*ambient, 2.0f);
  ASSERT_TRUE(audio->anything_playing());
  ambient.reset();
  // The fixture holds its own reference to audio, so it can still be examined once the player is
  // gone.
  EXPECT_FALSE(audio->anything_playing());
  EXPECT_EQ(audio->unloads, 2);
}

}  // namespace

// The menus' music: playlists read from the common properties, switched by id,
// each track played through the application's music player.
#include "gui/controllers/MusicEngine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/KiteAppBase.hpp"
#include "engine/MusicInterface.hpp"
#include "props/registry_fixture.hpp"
#include "support/QuietSoundManager.hpp"

namespace {

using corva::tidewell::gui::MusicEngine;

// Loads every song it is given and remembers what happens to each, by file.
class RecordingMusic : public Kite::MusicInterface {
 public:
  // Always reports success, so the engine never meets a failed load here. The file is kept under
  // its song number so that a later fade can be journaled by name, since the numbers are the
  // engine's own choice.
  bool LoadMusic(int song, const std::string& file) override {
    files[song] = file;
    journal.push_back("load " + file);
    return true;
  }
  // Marks the song as playing but leaves the journal alone, so journal sizes in the tests count
  // loads and fade outs and nothing else.
  void FadeIn(int song, int, double, bool) override { playing.insert(song); }
  // The song stays in playing after its fade: IsPlaying turns false through StopMusic or
  // end_tracks, not through a fade.
  void FadeOut(int song, bool, double) override { journal.push_back("fade out " + files[song]); }
  void StopMusic(int song) override { playing.erase(song); }
  bool IsPlaying(int song) override { return playing.count(song) != 0; }

  // The test ends every track.
  void end_tracks() { playing.clear(); }
  // Picks the loads out of the journal in order and strips the prefix: "load music/menu-a.ogg"
  // gives "music/menu-a.ogg", while a "fade out" line is passed over.
  std::vector<std::string> loads() const {
    std::vector<std::string> found;
    for (const std::string& line : journal)
      if (line.rfind("load ", 0) == 0) found.push_back(line.substr(5));
    return found;
  }

  std::map<int, std::string> files;
  std::set<int> playing;
  std::vector<std::string> journal;
};

class MusicEngineTest : public props_test::RegistryFixture {
 protected:
  MusicEngineTest() {
    app_.soundManager = std::make_unique<test_support::QuietSoundManager>();
    auto music = std::make_unique<RecordingMusic>();
    // Taken before the move below, which hands the recorder to app_. The pointer doesn't own it
    // and is good for as long as app_ keeps that player.
    music_ = music.get();
    app_.musicInterface = std::move(music);
    // The two lists differ on purpose: this one has CRLF line ends and a closing line break, the
    // other a bare LF and none after its last track. The tests compare whole file names, so a
    // stray carriage return would show.
    test_support::write_file(folder.file("menu.txt"), "music/menu-a.ogg\r\nmusic/menu-b.ogg\r\n");
    test_support::write_file(folder.file("campaign.txt"), "music/campaign-a.ogg\nmusic/campaign-b.ogg");
  }

  // The playlist elements below "root/music-engine/playlists".
  void publish(const std::string& playlists) {
    const std::string file = folder.file("common.xml");
    test_support::write_file(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root><music-engine><playlists>" +
                                       playlists + "</playlists></music-engine></root>\n");
    registry->load(corva::kite::common_property_manager_id, file);
  }
  // Builds the element without creating the list file, so a name that was never written, such as
  // missing.txt, gives a playlist that can't be read.
  std::string playlist(const std::string& id, const std::string& file) const {
    return "<playlist. id=\"" + id + "\" path=\"" + folder.file(file) + "\"/>";
  }
  static bool is_one_of(const std::string& track, const std::string& first, const std::string& second) {
    return track == first || track == second;
  }

  Kite::KiteAppBase app_;
  RecordingMusic* music_ = nullptr;
};

// Asking again for the running list must load nothing. A different one fades the old track and
// loads its own within the same call, with no update between: load, fade out, load make the three
// journal entries.
TEST_F(MusicEngineTest, TheSamePlaylistGoesOnAndAnotherReplacesItWithARandomTrackOfItsOwn) {
  publish(playlist("main-menu", "menu.txt") + playlist("campaign", "campaign.txt"));
  MusicEngine engine("root/music-engine");
  ASSERT_TRUE(engine.load_playlists());

  engine.play_playlist("main-menu");
  engine.update(0.02f);
  engine.play_playlist("main-menu");
  ASSERT_EQ(music_->loads().size(), 1u);
  const std::string menu_track = music_->loads()[0];
  EXPECT_TRUE(is_one_of(menu_track, "music/menu-a.ogg", "music/menu-b.ogg")) << menu_track;

  engine.play_playlist("campaign");
  ASSERT_EQ(music_->journal.size(), 3u);
  EXPECT_EQ(music_->journal[1], "fade out " + menu_track);
  const std::string campaign_track = music_->loads()[1];
  EXPECT_TRUE(is_one_of(campaign_track, "music/campaign-a.ogg", "music/campaign-b.ogg")) << campaign_track;
}

// The engine learns of the end by polling IsPlaying in update. The draw is random and may repeat
// the track, so the test accepts either name.
TEST_F(MusicEngineTest, AnEndedTrackIsFollowedByAnotherOfTheSameList) {
  publish(playlist("main-menu", "menu.txt"));
  MusicEngine engine("root/music-engine");
  engine.load_playlists();
  engine.play_playlist("main-menu");
  engine.update(0.02f);
  EXPECT_EQ(music_->loads().size(), 1u);
  music_->end_tracks();
  engine.update(0.02f);
  ASSERT_EQ(music_->loads().size(), 2u);
  EXPECT_TRUE(is_one_of(music_->loads()[1], "music/menu-a.ogg", "music/menu-b.ogg"));
}

TEST_F(MusicEngineTest, UnreadableNamelessAndUnknownPlaylistsOnlySilenceTheMusic) {
  publish(playlist("main-menu", "menu.txt") + playlist("lost", "missing.txt") + playlist("", "campaign.txt"));
  MusicEngine engine("root/music-engine");
  EXPECT_TRUE(engine.load_playlists());

  // Each round starts real music first, so there is a track to fade. The fade must be the last
  // entry even after an update, which shows that no replacement was loaded. That main-menu loads
  // anew in the next round shows the silenced list is no longer taken as the current one.
  for (const char* id : {"lost", "", "nowhere"}) {
    engine.play_playlist("main-menu");
    engine.play_playlist(id);
    engine.update(0.02f);
    EXPECT_EQ(music_->journal.back(), "fade out " + music_->loads().back()) << id;
  }
  EXPECT_EQ(music_->loads().size(), 3u);  // one menu track per round, none of the others
}

// A stop has to forget the current playlist as well as fade its track. Otherwise the second
// request would count as the same list going on and load nothing.
TEST_F(MusicEngineTest, StoppingLetsTheSamePlaylistStartAgain) {
  publish(playlist("campaign", "campaign.txt"));
  MusicEngine engine("root/music-engine");
  engine.load_playlists();
  engine.play_playlist("campaign");
  engine.stop();
  EXPECT_EQ(music_->journal.back(), "fade out " + music_->loads().back());
  engine.play_playlist("campaign");
  EXPECT_EQ(music_->loads().size(), 2u);
}

// No properties are published at all, yet loading still succeeds, and the calls after it must cope
// with having neither a list nor a track.
TEST_F(MusicEngineTest, WithoutPlaylistsNothingPlays) {
  MusicEngine engine("root/music-engine");
  EXPECT_TRUE(engine.load_playlists());
  engine.play_playlist("main-menu");
  engine.update(0.02f);
  engine.stop();
  EXPECT_TRUE(music_->journal.empty());
}

}  // namespace

// The music player: playlists in order and at random, fades as tracks change,
// pausing, and songs unloaded once silent; through the first music back end
// over a backend that only records what it is told.
#include "corva/kite/sound/MusicPlayer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/BassMusicInterface.hpp"
#include "platform/crt_random.hpp"
#include "platform/music_backend.hpp"
#include "sound_world.hpp"

namespace {

using corva::kite::MusicPlayer;

// Remembers each song's state and volume; the test ends a track by stopping it.
class RecordingBackend final : public platform::MusicBackend {
 public:
  struct Song {
    std::size_t bytes = 0;
    int state = platform::music_stopped;
    // -1 until a volume is first set, which tells a song never given one from a silent one.
    int volume = -1;
  };

  Channel load_module(const std::uint8_t*, std::size_t size) override { return add(size); }
  Channel load_ogg_stream(std::vector<std::uint8_t> image) override { return add(image.size()); }
  Channel load_pcm(const platform::WAVEFORMATEX&, std::vector<std::uint8_t> bytes, std::uint32_t,
                   std::uint32_t) override {
    return add(bytes.size());
  }
  void free(Channel channel) override { songs.erase(channel); }
  // Indexing adds a song for a channel that is not there, so playing a freed channel would bring
  // it back and upset the counts of songs.
  void play(Channel channel, bool) override { songs[channel].state = platform::music_playing; }
  void stop(Channel channel) override { songs[channel].state = platform::music_stopped; }
  void pause(Channel channel) override { songs[channel].state = platform::music_paused; }
  // Looks before indexing, so asking about a freed channel answers stopped without adding it
  // again.
  int state(Channel channel) override { return songs.count(channel) ? songs[channel].state : platform::music_stopped; }
  void set_looping(Channel, bool) override {}
  void set_order(Channel, int) override {}
  void set_byte_position(Channel, std::uint64_t) override {}
  void set_volume(Channel channel, int percent) override { songs[channel].volume = percent; }
  void set_global_volume(int) override {}
  void set_amplify(Channel, int) override {}

  // The songs' sizes in load order, telling the tracks apart (track n has n bytes).
  std::vector<std::size_t> loaded;
  std::map<Channel, Song> songs;

 private:
  Channel add(std::size_t bytes) {
    loaded.push_back(bytes);
    songs[next] = Song{bytes};
    // Numbers start at 1 and are not reused, so channel 1 is the first song loaded and the last
    // entry of the map is the newest.
    return next++;
  }
  Channel next = 1;
};

class MusicPlayerTest : public ::testing::Test {
 protected:
  MusicPlayerTest() {
    // The test keeps its own shared pointer to the backend, through which it sees what the
    // player's calls led to.
    world_.app().musicInterface = std::make_unique<Kite::BassMusicInterface>(backend_);
    for (int track = 1; track <= 3; ++track)
      world_.media().Write("music/track" + std::to_string(track) + ".ogg", std::string(track, 'x'));
    world_.media().Write("list.txt", "music/track1.ogg\r\nmusic/track2.ogg\r\nmusic/track3.ogg\r\n");
  }

  RecordingBackend::Song* playing_song() {
    for (auto& [channel, song] : backend_->songs)
      if (song.state == platform::music_playing && song.volume > 0) return &song;
    return nullptr;
  }
  // Ends the track that is playing.
  void end_track() {
    // Stops every song, one still fading out included. The player is not told; it finds out at its
    // next update().
    for (auto& [channel, song] : backend_->songs) song.state = platform::music_stopped;
  }
  void music_updates(int count) {
    // Moves the fades on. This is apart from the player's own update(), which changes tracks and
    // unloads silent songs.
    for (int i = 0; i < count; ++i) world_.app().musicInterface->Update();
  }

  layer_media_test::SoundWorld world_;
  std::shared_ptr<RecordingBackend> backend_ = std::make_shared<RecordingBackend>();
};

TEST_F(MusicPlayerTest, PlaysAPlaylistWithCrLfLinesInOrderAndStartsOverAfterStop) {
  MusicPlayer player;
  ASSERT_TRUE(player.load_playlist("list.txt"));
  EXPECT_EQ(player.playlist_path(), "list.txt");
  player.play();
  EXPECT_TRUE(player.is_playing());
  for (int i = 0; i < 4; ++i) {
    end_track();
    player.update();
  }
  // The first play and four ended tracks make five loads, going back to the top after the third.
  EXPECT_EQ(backend_->loaded, (std::vector<std::size_t>{1, 2, 3, 1, 2}));
  player.stop();
  player.play();
  // Without the return to the start this would have been track 3, the one after the last played.
  EXPECT_EQ(backend_->loaded.back(), 1u);
  EXPECT_LE(backend_->songs.size(), 3u);  // the silent songs were unloaded on the way
}

TEST_F(MusicPlayerTest, NextFadesTheOldTrackOutWhileTheNewOneFadesInToItsCap) {
  MusicPlayer player;
  ASSERT_TRUE(player.load_playlist("list.txt"));
  player.play();
  music_updates(499);
  // 499 * 0.002 is 0.998, cut to 99 percent.
  EXPECT_EQ(backend_->songs.at(1).volume, 99);
  music_updates(1);  // 500 steps of 0.002 pass 1.0 by a hair
  EXPECT_EQ(backend_->songs.at(1).volume, 100);

  player.next();
  music_updates(250);
  EXPECT_EQ(backend_->songs.at(1).state, platform::music_playing);
  // Halfway through both fades: the old song is down to about a half as the new one comes up to
  // it. Added steps of 0.002 are not exact, hence the margin of 1.
  EXPECT_NEAR(backend_->songs.at(1).volume, 50, 1);
  EXPECT_NEAR(backend_->songs.at(2).volume, 50, 1);
  music_updates(250);
  EXPECT_EQ(backend_->songs.at(1).state, platform::music_stopped);  // stopped once faded
  EXPECT_EQ(backend_->songs.at(2).volume, 100);
  // Two stages by two hands: the music interface stops the faded song, and the player's update
  // then frees it.
  player.update();
  EXPECT_EQ(backend_->songs.count(1), 0u);  // and unloaded once silent
}

TEST_F(MusicPlayerTest, AnEmptyLineSilencesThePlayerUntilPlayedAgain) {
  world_.media().Write("gaps.txt", "\nmusic/track2.ogg");
  MusicPlayer player;
  ASSERT_TRUE(player.load_playlist("gaps.txt"));
  player.play();
  player.update();
  // The empty line is not skipped: neither play() nor update() goes on to the next track by
  // itself.
  EXPECT_TRUE(backend_->loaded.empty());
  player.next();
  EXPECT_EQ(backend_->loaded, std::vector<std::size_t>{2});  // a last line without line end counts too
}

TEST_F(MusicPlayerTest, OneTrackRestartsAsANewSongEachTimeItEnds) {
  world_.media().Write("one.txt", "music/track3.ogg\n");
  MusicPlayer player;
  ASSERT_TRUE(player.load_playlist("one.txt"));
  player.play();
  end_track();
  player.update();
  EXPECT_EQ(backend_->loaded, (std::vector<std::size_t>{3, 3}));
  // The ended song is still there beside its successor; it takes one more update() to remove it.
  ASSERT_EQ(backend_->songs.size(), 2u);
  EXPECT_EQ(backend_->songs.rbegin()->second.volume, 0);  // fading in again
  player.update();  // the ended song goes once it is found silent
  EXPECT_EQ(backend_->songs.size(), 1u);
}

TEST_F(MusicPlayerTest, RandomModePicksTracksByTheRuntimeGenerator) {
  MusicPlayer player;
  ASSERT_TRUE(player.load_playlist("list.txt"));
  player.set_mode(MusicPlayer::at_random);
  EXPECT_EQ(player.mode(), MusicPlayer::at_random);
  platform::crt_srand(7);
  std::vector<std::size_t> expected;
  // One number for the first play and one for each of the five ended tracks. The remainder 0 to 2
  // picks the line, so adding 1 gives the track's size.
  for (int i = 0; i < 6; ++i) expected.push_back(static_cast<std::size_t>(platform::crt_rand() % 3 + 1));
  // The same seed again, right before play(), makes the player draw the same numbers. This holds
  // only while it takes exactly one number for each pick.
  platform::crt_srand(7);
  player.play();
  for (int i = 0; i < 5; ++i) {
    end_track();
    player.update();
  }
  EXPECT_EQ(backend_->loaded, expected);

  player.set_mode(5);  // neither order: nothing plays
  player.next();
  EXPECT_EQ(backend_->loaded.size(), expected.size());
}

TEST_F(MusicPlayerTest, PauseHoldsEverySongAndTheUpdates) {
  // Two players on one music interface, to show that pausing through one reaches the other's song
  // too.
  MusicPlayer player, other;
  ASSERT_TRUE(player.load_playlist("list.txt"));
  ASSERT_TRUE(other.load_playlist("list.txt"));
  player.play();
  other.play();
  other.pause();
  EXPECT_TRUE(other.is_paused());
  for (const auto& [channel, song] : backend_->songs) EXPECT_EQ(song.state, platform::music_paused);
  other.update();  // a paused player waits, its song unended
  // Still the two songs from the start. A paused song is not playing either, so a player that took
  // that for an ended track would have loaded a third.
  EXPECT_EQ(backend_->loaded.size(), 2u);
  other.resume();
  EXPECT_FALSE(other.is_paused());
  for (const auto& [channel, song] : backend_->songs) EXPECT_EQ(song.state, platform::music_playing);
}

TEST_F(MusicPlayerTest, NothingStartsWithoutASoundDeviceOrAPlaylist) {
  MusicPlayer player;
  EXPECT_FALSE(player.load_playlist("missing.txt"));
  player.play();  // empty playlist
  EXPECT_TRUE(backend_->loaded.empty());
  ASSERT_TRUE(player.load_playlist("list.txt"));
  EXPECT_FALSE(player.load_playlist("missing.txt"));
  // A failed load leaves the earlier playlist in place.
  EXPECT_EQ(player.playlist_path(), "list.txt");  // kept

  // Now the playlist is there and only the sound manager is missing, so this checks the second
  // condition by itself.
  world_.app().soundManager.reset();
  player.play();
  EXPECT_TRUE(backend_->loaded.empty());
}

TEST_F(MusicPlayerTest, DestroyingStopsTheTrackAndUnloadsSilentSongs) {
  {
    MusicPlayer player;
    ASSERT_TRUE(player.load_playlist("list.txt"));
    player.play();
    player.next();
    // Two songs are loaded by now, one of them fading out. Both are silent when the player goes,
    // so its destructor can unload both.
    end_track();
  }
  EXPECT_TRUE(backend_->songs.empty());
}

}  // namespace

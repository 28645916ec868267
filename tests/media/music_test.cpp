// The music interfaces: the two back ends' logic over a recording library, and
// real songs (a tracker module, an Ogg stream) heard through the offline driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/BassMusicInterface.hpp"
#include "engine/FModMusicInterface.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/path_utilities.hpp"
#include "media_test_support.hpp"
#include "platform/music_backend.hpp"

namespace {

using platform::MusicBackend;

// A library that only remembers what it was told.
class RecordingLibrary final : public MusicBackend {
 public:
  // The value -1 marks a setting the library was not given, so a test can tell "not called" from
  // "set to 0".
  struct Song {
    std::string kind;
    int state = platform::music_stopped;
    int volume = -1;
    bool looping = false;
    int order = -1;
    std::int64_t position = -1;
    int restarts = 0;
    std::uint32_t loopStart = 0, loopEnd = 0;
    std::size_t bytes = 0;
  };

  Channel load_module(const std::uint8_t*, std::size_t size) override { return Add("module", size); }
  Channel load_ogg_stream(std::vector<std::uint8_t> image) override { return Add("ogg", image.size()); }
  Channel load_pcm(const platform::WAVEFORMATEX&, std::vector<std::uint8_t> bytes, std::uint32_t loopStart,
                   std::uint32_t loopEnd) override {
    const Channel channel = Add("pcm", bytes.size());
    songs[channel].loopStart = loopStart;
    songs[channel].loopEnd = loopEnd;
    return channel;
  }
  void free(Channel channel) override { songs.erase(channel); }
  void play(Channel channel, bool restart) override {
    songs[channel].state = platform::music_playing;
    if (restart) ++songs[channel].restarts;
  }
  void stop(Channel channel) override { songs[channel].state = platform::music_stopped; }
  void pause(Channel channel) override { songs[channel].state = platform::music_paused; }
  // Looks before indexing, because operator[] would create a song for a channel that was already
  // freed.
  int state(Channel channel) override { return songs.count(channel) ? songs[channel].state : platform::music_stopped; }
  void set_looping(Channel channel, bool looping) override { songs[channel].looping = looping; }
  void set_order(Channel channel, int order) override { songs[channel].order = order; }
  void set_byte_position(Channel channel, std::uint64_t position) override {
    songs[channel].position = static_cast<std::int64_t>(position);
  }
  void set_volume(Channel channel, int percent) override { songs[channel].volume = percent; }
  void set_global_volume(int percent) override { global = percent; }
  void set_amplify(Channel, int amplify) override { lastAmplify = amplify; }

  // The song on the lowest channel; there must be at least one. References into the map stay valid
  // until that song is freed, so a test may hold on to one.
  Song& Only() { return songs.begin()->second; }

  std::map<Channel, Song> songs;
  int global = -1;
  int lastAmplify = -1;
  bool refuseData = false;

 private:
  Channel Add(const char* kind, std::size_t bytes) {
    // Channel 0 means failure, which is why the numbering starts at 1.
    if (refuseData) return 0;
    songs[next] = Song{kind};
    songs[next].bytes = bytes;
    return next++;
  }
  Channel next = 1;
};

class BassMusicInterfaceTest : public ::testing::Test {
 protected:
  // The module and Ogg contents are not decoded by the recording library, so any bytes do for the
  // latter. The WAV has to be real, since its format and samples are handed over separately.
  // Upper-case endings check that case does not matter.
  void SetUp() override {
    world_.Write("song.mod", media_test::TrackerModule());
    world_.Write("theme.OGG", "ogg image");
    world_.Write("jingle.WAV", test_support::WaveFile(1, 22050, 16, test_support::Pcm16({1, 2, 3, 4})));
    world_.Write("noextension", "module image");
  }

  test_support::SoundWorld world_;
  // Shared with the interface, so the test can read what was recorded. It is declared before
  // music_ and is therefore still there when music_ is destroyed.
  std::shared_ptr<RecordingLibrary> library_ = std::make_shared<RecordingLibrary>();
  Kite::BassMusicInterface music_{library_};
};

TEST_F(BassMusicInterfaceTest, TheExtensionDecidesBetweenStreamsAndModules) {
  EXPECT_TRUE(music_.LoadMusic(1, "song.mod"));
  EXPECT_TRUE(music_.LoadMusic(2, "theme.OGG"));
  EXPECT_TRUE(music_.LoadMusic(3, "jingle.WAV"));
  EXPECT_TRUE(music_.LoadMusic(4, "noextension"));
  EXPECT_FALSE(music_.LoadMusic(5, "missing.ogg"));
  std::vector<std::string> kinds;
  for (const auto& [channel, song] : library_->songs) kinds.push_back(song.kind);
  // The map is ordered by channel, and channels are given out in ascending order, so this is also
  // the order of loading. A name without an extension counts as a module.
  EXPECT_EQ(kinds, (std::vector<std::string>{"module", "ogg", "pcm", "module"}));
  // Now the file can be read but the library returns channel 0, and that has to fail the load too.
  library_->refuseData = true;
  EXPECT_FALSE(music_.LoadMusic(6, "song.mod"));
}

TEST_F(BassMusicInterfaceTest, ALoadUnderAnIdInUseReplacesTheOldSongAndFreesIt) {
  ASSERT_TRUE(music_.LoadMusic(1, "song.mod"));
  music_.PlayMusic(1, 0, false);
  ASSERT_TRUE(music_.LoadMusic(1, "theme.OGG"));
  // Two songs here would mean that the replaced one was not freed.
  ASSERT_EQ(library_->songs.size(), 1u);
  EXPECT_EQ(library_->Only().kind, "ogg");
  EXPECT_FALSE(music_.LoadMusic(1, "missing.mod"));  // a failed load keeps what was there
  EXPECT_EQ(library_->Only().kind, "ogg");
}

TEST_F(BassMusicInterfaceTest, PlayingAModuleStartsItsOrderAtTheCapVolume) {
  ASSERT_TRUE(music_.LoadMusic(1, "song.mod"));
  // The cap is set before playing, so the song starts at 50 percent and not at full volume.
  music_.SetSongMaxVolume(1, 0.5);
  music_.PlayMusic(1, 3, false);
  RecordingLibrary::Song& song = library_->Only();
  EXPECT_EQ(song.volume, 50);
  EXPECT_EQ(song.order, 3);
  // The last argument of PlayMusic turns looping off: false loops, true plays once.
  EXPECT_TRUE(song.looping);
  EXPECT_TRUE(music_.IsPlaying(1));
  music_.PlayMusic(1, 0, true);
  EXPECT_FALSE(song.looping);
  music_.SetSongVolume(1, 0.8);
  music_.SetSongMaxVolume(1, 0.5);  // lowers the volume at once
  EXPECT_EQ(song.volume, 50);
  music_.PauseMusic(1);
  EXPECT_FALSE(music_.IsPlaying(1));
  music_.ResumeAllMusic();
  EXPECT_TRUE(music_.IsPlaying(1));
  music_.SetMusicAmplify(1, 0.6);
  EXPECT_EQ(library_->lastAmplify, 60);
}

TEST_F(BassMusicInterfaceTest, StreamsGoOnOrRestartAndSeekByBytes) {
  ASSERT_TRUE(music_.LoadMusic(2, "theme.OGG"));
  RecordingLibrary::Song& song = library_->Only();
  // For a stream the offset has three cases: -1 goes on without a restart or a seek, 0 restarts
  // without a seek, and a positive value restarts and then seeks to that byte.
  music_.PlayMusic(2, -1, false);
  EXPECT_EQ(song.restarts, 0);
  EXPECT_EQ(song.position, -1);
  music_.PlayMusic(2, 0, false);
  EXPECT_EQ(song.restarts, 1);
  EXPECT_EQ(song.position, -1);
  music_.PlayMusic(2, 4096, false);
  EXPECT_EQ(song.restarts, 2);
  EXPECT_EQ(song.position, 4096);
}

TEST_F(BassMusicInterfaceTest, FadesStepOncePerUpdateAndAFadeOutStopsInTheFiftiethStep) {
  ASSERT_TRUE(music_.LoadMusic(1, "song.mod"));
  RecordingLibrary::Song& song = library_->Only();
  music_.FadeIn(1, -1, 0.01, false);  // a module from its start, rising from 0
  EXPECT_EQ(song.restarts, 1);
  EXPECT_EQ(song.volume, 0);
  // One update adds the step of 0.01, which the library sees as 1 percent.
  music_.Update();
  EXPECT_EQ(song.volume, 1);
  music_.PlayMusic(1, 0, false);
  // Playing has put the volume back to full. 49 steps of 0.02 leave about 0.02, so the song still
  // plays; the 50th reaches 0 and stops it.
  music_.FadeOut(1, true, 0.02);
  for (int step = 1; step < 50; ++step) music_.Update();
  EXPECT_TRUE(music_.IsPlaying(1));
  music_.Update();
  EXPECT_FALSE(music_.IsPlaying(1));
  EXPECT_EQ(song.volume, 0);
}

TEST_F(BassMusicInterfaceTest, TheOverallVolumeIsAPercentageAndUnknownIdsDoNothing) {
  music_.SetVolume(1.0);
  EXPECT_EQ(library_->global, 100);
  // 55.5 percent is cut down to 55, not rounded up.
  music_.SetVolume(0.555);
  EXPECT_EQ(library_->global, 55);
  // Nothing was loaded as 9; the calls must neither fail nor make the song appear to play.
  music_.PlayMusic(9, 0, false);
  music_.FadeOut(9, true, 0.1);
  music_.UnloadMusic(9);
  EXPECT_FALSE(music_.IsPlaying(9));
  ASSERT_TRUE(music_.LoadMusic(1, "song.mod"));
  music_.UnloadAllMusic();
  EXPECT_TRUE(library_->songs.empty());
}

class FModMusicInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousUserData_ = Kite::UserDataFolder();
    // Converted sounds are written to a "cached" folder below the user data folder, so it is
    // pointed at the test's own folder and put back afterwards.
    Kite::SetUserDataFolder(world_.folder());
  }
  void TearDown() override { Kite::SetUserDataFolder(previousUserData_); }

  test_support::SoundWorld world_;
  std::string previousUserData_;
  std::shared_ptr<RecordingLibrary> library_ = std::make_shared<RecordingLibrary>();
  Kite::FModMusicInterface music_{library_};
};

TEST_F(FModMusicInterfaceTest, VolumesAreTheMasterTimesTheSongAndSampleSongsAreNeverPlaying) {
  world_.Write("song.mod", media_test::TrackerModule());
  // This has to be a real Ogg file, because LoadSample decodes it to PCM before the library sees
  // it.
  ASSERT_TRUE(media_test::WriteOgg(world_.file("loop.ogg"), 1, 22050, 2000, 330.0));
  ASSERT_TRUE(music_.LoadMusic(1, "song.mod"));
  ASSERT_TRUE(music_.LoadSample(2, "loop", true));
  music_.PlayMusic(1, 0, false);
  music_.PlayMusic(2, 0, false);
  music_.SetVolume(0.5);
  // Both songs stand at full volume, so a master of 0.5 gives 50 for each of them, module and
  // sample alike.
  for (const auto& [channel, song] : library_->songs) EXPECT_EQ(song.volume, 50);
  EXPECT_TRUE(music_.IsPlaying(1));
  EXPECT_FALSE(music_.IsPlaying(2));
  EXPECT_TRUE(std::filesystem::exists(world_.file("cached/loop.wav")));  // through the converted-sound cache
  music_.FadeIn(1, -1, 0.1, false);  // already playing: no restart, no new order
  // The one restart comes from the PlayMusic call above.
  EXPECT_EQ(library_->songs.begin()->second.restarts, 1);
}

TEST_F(FModMusicInterfaceTest, AJoinedSampleLoopsOverItsSecondPart) {
  ASSERT_TRUE(media_test::WriteOgg(world_.file("intro.ogg"), 1, 22050, 1000, 330.0));
  ASSERT_TRUE(media_test::WriteOgg(world_.file("body.ogg"), 1, 22050, 3000, 330.0));
  ASSERT_TRUE(media_test::WriteOgg(world_.file("stereo.ogg"), 2, 22050, 3000, 330.0));
  ASSERT_TRUE(music_.LoadJoinedSample(3, "intro", "body", true));
  const RecordingLibrary::Song& song = library_->Only();
  // 1000 and 3000 mono frames of 2 bytes each. The loop points are counted in frames, not bytes:
  // the intro is heard once, then frames 1000 up to 4000 repeat.
  EXPECT_EQ(song.bytes, 4000u * 2);
  EXPECT_EQ(song.loopStart, 1000u);
  EXPECT_EQ(song.loopEnd, 4000u);
  EXPECT_FALSE(music_.LoadJoinedSample(4, "intro", "stereo", true));  // formats differ
  EXPECT_FALSE(music_.LoadSample(5, "missing", false));
}

// ---- Real songs through the offline driver ---------------------------------------

// The number of frames until the last audible one.
std::size_t AudibleFrames(const std::vector<std::int16_t>& stereo) {
  // Searches from the end. The test comes before the decrement, so the unsigned index reaches 0
  // without wrapping. Samples 4 and 5 both belong to frame 2, which gives a count of 3; silence
  // gives 0.
  for (std::size_t i = stereo.size(); i-- > 0;)
    if (stereo[i] != 0) return i / 2 + 1;
  return 0;
}

// Runs each test on both back ends: the parameter true chooses FMod, false Bass.
class MusicPlaybackTest : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<Kite::MusicInterface> Music() { return Kite::CreateMusicInterface(false, GetParam()); }
  test_support::SoundWorld world_;
};

TEST_P(MusicPlaybackTest, AGeneratedModulePlaysForItsLengthAndThenFallsSilent) {
  world_.Write("song.mod", media_test::TrackerModule());
  std::unique_ptr<Kite::MusicInterface> music = Music();
  ASSERT_TRUE(music->LoadMusic(7, "song.mod"));
  // Played once, since a looping module would not fall silent within the two seconds rendered
  // below.
  music->PlayMusic(7, 0, true);
  EXPECT_TRUE(music->IsPlaying(7));
  const std::vector<std::int16_t> output = world_.audio().render(2 * 44100);
  const double seconds = AudibleFrames(output) / 44100.0;
  // Its rows take 1.28 s; the last note's tail may ring a few ticks longer.
  EXPECT_GE(seconds, media_test::trackerModuleSeconds - 0.01);
  EXPECT_LE(seconds, media_test::trackerModuleSeconds + 0.15);
  EXPECT_FALSE(music->IsPlaying(7));
}

TEST_P(MusicPlaybackTest, AFadeOutReachesSilenceAndStops) {
  world_.Write("song.mod", media_test::TrackerModule());
  std::unique_ptr<Kite::MusicInterface> music = Music();
  ASSERT_TRUE(music->LoadMusic(7, "song.mod"));
  music->PlayMusic(7, 0, false);
  EXPECT_TRUE(test_support::IsAudible(world_.audio().render(4410)));
  music->FadeOut(7, true, 0.25);
  // Four steps of 0.25 bring the volume to 0 and the fifth leaves room for rounding. No audio is
  // rendered in between, so the fade depends on updates and not on time played.
  for (int i = 0; i < 5; ++i) music->Update();
  EXPECT_FALSE(music->IsPlaying(7));
  EXPECT_FALSE(test_support::IsAudible(world_.audio().render(4410)));
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, MusicPlaybackTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FMod" : "Bass"; });

TEST(MusicStreamTest, AnOggStreamPlaysForItsLengthAtTheOutputRate) {
  test_support::SoundWorld world;
  ASSERT_TRUE(media_test::WriteOgg(world.file("theme.ogg"), 1, 22050, 11025, 440.0));
  std::unique_ptr<Kite::MusicInterface> music = Kite::CreateMusicInterface(false, false);
  ASSERT_TRUE(music->LoadMusic(1, "theme.ogg"));
  music->PlayMusic(1, 0, true);
  // One second is rendered, twice the length of the tone, so its end lies well inside the output.
  const std::vector<std::int16_t> output = world.audio().render(44100);
  // Half a second at 22050 Hz is 22050 frames at the output's 44100 Hz.
  EXPECT_NEAR(static_cast<double>(AudibleFrames(output)), 22050.0, 64.0);
  EXPECT_FALSE(music->IsPlaying(1));
  music->PlayMusic(1, -1, false);  // looping on from where it ended: from the start again
  EXPECT_TRUE(test_support::IsAudible(world.audio().render(4410)));
}

TEST(CreateMusicInterfaceTest, WithoutSoundOrWithoutAnOutputTheMusicIsSilent) {
  test_support::SoundWorld world;
  world.Write("song.mod", media_test::TrackerModule());
  // The first argument asks for no sound. The file exists and the output would start, so the
  // refusal comes from that argument alone.
  EXPECT_FALSE(Kite::CreateMusicInterface(true, false)->LoadMusic(1, "song.mod"));
  world.audio().refuse_start(true);
  std::unique_ptr<Kite::MusicInterface> silent = Kite::CreateMusicInterface(false, true);
  // FMod was asked for, but with the output refusing to start a silent interface comes back: not
  // null, though its loads fail.
  EXPECT_EQ(dynamic_cast<Kite::FModMusicInterface*>(silent.get()), nullptr);
  EXPECT_FALSE(silent->LoadMusic(1, "song.mod"));
  world.audio().refuse_start(false);
  // Once the output starts again, the same function returns a real back end.
  EXPECT_NE(dynamic_cast<Kite::BassMusicInterface*>(Kite::CreateMusicInterface(false, false).get()), nullptr);
}

}  // namespace

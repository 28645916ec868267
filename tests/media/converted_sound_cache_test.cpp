// The converted-sound cache: written once for a compressed sound, read first
// afterwards, refreshed when its source changes, and kept inside its folder.
#include "engine/converted_sound_cache.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DSoundManager.hpp"
#include "engine/PakInterface.hpp"
#include "engine/SoundInstance.hpp"
#include "media_test_support.hpp"
#include "pakbuild/PakBuilder.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder and the bytes of one short Ogg sound. A test writes or mounts
// those bytes under a name of its own, loads them through a sound manager, and tells a decoded
// sound from a cached one by the first sample played.
class ConvertedSoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(media_test::WriteOgg(world_.file("source.ogg"), 1, 44100, 4000, 440.0));
    ogg_ = test_support::read_file(world_.file("source.ogg"));
    // Only the bytes in ogg_ are kept, so the sole sources a load can find are those the test
    // itself puts in place.
    fs::remove(world_.file("source.ogg"));
  }

  // Mounts one archive holding the file, as a fresh archive interface.
  void Mount(const std::string& name, const std::string& bytes, std::uint64_t fileTime) {
    test_support::write_file(world_.file("sounds.pak"), pakbuild::EncodeArchive({{name, bytes, fileTime}}));
    // The archive file is rewritten first, then the global interface is replaced, so nothing read
    // from the earlier archive carries over to the next load. A manager made before this call goes
    // on with the new interface.
    delete Kite::gPakInterface;
    Kite::gPakInterface = new Kite::PakInterface;
    ASSERT_TRUE(Kite::gPakInterface->AddPakFile("sounds.pak"));
  }

  // The first sample the sound plays.
  std::int16_t FirstSample(Kite::DSoundManager& manager, int id) {
    Kite::SoundInstance* instance = manager.GetSoundInstance(id);
    // A sound that can't be played gives -1, which a real sample may equal too, so callers check
    // LoadSound first.
    if (!instance || !instance->Play(false, false)) return -1;
    const std::int16_t first = world_.audio().render(1)[0];
    instance->Release();
    return first;
  }

  // A cache file in the place of the real one, with the key of the source as it is now.
  void ForgeCache(const std::string& cacheFile, const std::string& source, std::int16_t value) {
    Kite::SoundPcm pcm;
    pcm.SetFormat(1, 44100, 16);
    const std::string bytes = test_support::Pcm16({value, value});
    pcm.bytes.assign(bytes.begin(), bytes.end());
    // The key is made from the source's present state, so the source must already be mounted or
    // written when this is called. The samples needn't match it: that lets a test plant a value
    // that no decoding produced.
    const std::string file = Kite::EncodeConvertedSound(source, pcm);
    ASSERT_FALSE(file.empty());
    test_support::write_file(cacheFile, file);
  }

  test_support::SoundWorld world_;
  std::string ogg_;
};

TEST_F(ConvertedSoundCacheTest, AnArchivedSoundIsCachedInsideTheFolderAndRefreshedWhenTheArchiveChanges) {
  Mount("sfx\\pop.ogg", ogg_, 1000);
  Kite::DSoundManager manager(test_support::TestWindow(), false);
  manager.SetCacheFolder(world_.file("cached"));
  const std::string cacheFile = world_.file("cached/sfx/pop.wav");
  ASSERT_TRUE(manager.LoadSound(1u, "sfx\\pop"));
  ASSERT_TRUE(fs::exists(cacheFile));
  const std::int16_t decoded = FirstSample(manager, 1);

  ForgeCache(cacheFile, "sfx\\pop.ogg", 1234);
  ASSERT_TRUE(manager.LoadSound(1u, "sfx\\pop"));
  EXPECT_EQ(FirstSample(manager, 1), 1234);  // read from the cache, not decoded

  // The bytes are the same as before and only the file time moves from 1000 to 2000, so the time
  // alone must make the forged file stale.
  Mount("sfx\\pop.ogg", ogg_, 2000);  // the archive was rebuilt with a newer source
  ASSERT_TRUE(manager.LoadSound(1u, "sfx\\pop"));
  EXPECT_EQ(FirstSample(manager, 1), decoded);
  ASSERT_TRUE(manager.LoadSound(1u, "sfx\\pop"));  // and the rewritten cache file is good
  EXPECT_EQ(FirstSample(manager, 1), decoded);
}

TEST_F(ConvertedSoundCacheTest, ALooseSourceThatChangesMakesItsCacheStale) {
  world_.Write("loose.ogg", ogg_);
  Kite::DSoundManager manager(test_support::TestWindow(), false);
  manager.SetCacheFolder(world_.file("cached"));
  ASSERT_TRUE(manager.LoadSound(2u, "loose"));
  ForgeCache(world_.file("cached/loose.wav"), "loose.ogg", 1234);
  ASSERT_TRUE(manager.LoadSound(2u, "loose"));
  EXPECT_EQ(FirstSample(manager, 2), 1234);
  // The content stays as it was. Five whole seconds is a step that even a file system with coarse
  // timestamps records.
  fs::last_write_time(world_.file("loose.ogg"), fs::last_write_time(world_.file("loose.ogg")) + std::chrono::seconds(5));
  ASSERT_TRUE(manager.LoadSound(2u, "loose"));
  EXPECT_NE(FirstSample(manager, 2), 1234);
}

TEST_F(ConvertedSoundCacheTest, TheFileLaysItsChunksOutAsRiffDoes) {
  world_.Write("odd.ogg", ogg_);
  Kite::DSoundManager manager(test_support::TestWindow(), false);
  manager.SetCacheFolder(world_.file("cached"));
  ASSERT_TRUE(manager.LoadSound(3u, "odd"));  // "odd.ogg": a source name of odd length
  const std::string file = test_support::read_file(world_.file("cached/odd.wav"));
  ASSERT_GE(file.size(), 12u);
  // Reads a little-endian 32-bit number. Each char goes through uint8_t first, or a byte of 0x80
  // and above could be sign-extended and spoil the higher bits.
  auto u32 = [&file](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at]) | static_cast<std::uint8_t>(file[at + 1]) << 8 |
                                      static_cast<std::uint8_t>(file[at + 2]) << 16 |
                                      static_cast<std::uint8_t>(file[at + 3]) << 24);
  };
  // The RIFF size leaves out the four-byte id and the size field itself, hence 8 less than the
  // file.
  EXPECT_EQ(u32(4), file.size() - 8);
  std::vector<std::string> ids;
  // Chunks start at 12, after the RIFF id, the size and the form type.
  for (std::size_t at = 12; at < file.size();) {
    ASSERT_LE(at + 8, file.size());
    ids.push_back(file.substr(at, 4));
    const std::uint32_t size = u32(at + 4);
    if (ids.back() == "dep ") {
      // An odd size here makes sure that the padding step below is really exercised.
      EXPECT_EQ(size % 2, 1u);
    }
    // Eight bytes of header, the data, and a pad byte after odd data that the size doesn't count:
    // a size of 15 moves on by 8 + 15 + 1 = 24.
    at += 8 + size + size % 2;
    EXPECT_LE(at, file.size());
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"fmt ", "dep ", "xor ", "data"}));
}

TEST_F(ConvertedSoundCacheTest, EachCompressedKindIsCachedButPlainWavesAndAbsoluteNamesAreNot) {
  world_.Write("tone.mp3", media_test::Mp3Fixture());
  world_.Write("bell.au", media_test::AuFile(1, 8000, 1, "\x81\x01\x81\x01"));
  world_.Write("plain.wav", test_support::WaveFile(1, 22050, 16, test_support::Pcm16({1, 2})));
  world_.Write("absolute.ogg", ogg_);
  Kite::DSoundManager withoutLibrary(test_support::TestWindow(), false);
  withoutLibrary.SetCacheFolder(world_.file("cached"));
  EXPECT_FALSE(withoutLibrary.LoadSound(1u, "tone"));  // MP3 only with the music library
  EXPECT_TRUE(withoutLibrary.LoadSound(2u, "bell"));
  EXPECT_TRUE(withoutLibrary.LoadSound(3u, "plain"));
  // Loading succeeds through the absolute path, yet the list at the end has no "absolute.wav".
  EXPECT_TRUE(withoutLibrary.LoadSound(4u, world_.file("absolute")));
  Kite::DSoundManager withLibrary(test_support::TestWindow(), true);
  withLibrary.SetCacheFolder(world_.file("cached"));
  // The same file that failed above now loads, and this load is what puts "tone.wav" in the
  // folder.
  EXPECT_TRUE(withLibrary.LoadSound(1u, "tone"));
  std::vector<std::string> cached;
  for (const auto& entry : fs::recursive_directory_iterator(world_.file("cached")))
    cached.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(cached.begin(), cached.end());
  EXPECT_EQ(cached, (std::vector<std::string>{"bell.wav", "tone.wav"}));
}

TEST(ConvertedSoundFileNameTest, NamesStayInsideTheCacheFolder) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"sfx\\pop", "C\\sfx\\pop.wav"},
      {"sfx/./pop", "C\\sfx\\pop.wav"},
      {"a//b", "C\\a\\b.wav"},
      {"ab", ""},                // two characters or fewer
      {"\\abs\\x", ""},          // absolute
      {"/abs/x", ""},
      {"C:x", ""},               // a drive letter
      {"..\\escape", ""},        // would leave the folder
      {"sfx\\..\\..\\x", ""},
      {"sfx\\*", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Kite::ConvertedSoundFileName("C", c.name), c.file) << c.name;
  // A folder that already ends in a separator doesn't get a second one.
  EXPECT_EQ(Kite::ConvertedSoundFileName("C\\", "sfx\\pop"), "C\\sfx\\pop.wav");
  EXPECT_EQ(Kite::ConvertedSoundFileName("", "sfx\\pop"), "");
}

TEST_F(ConvertedSoundCacheTest, AnEscapingNameIsDecodedButNothingIsWrittenOutsideTheFolder) {
  world_.Write("outside.ogg", ogg_);
  fs::create_directories(world_.file("game"));
  // Relative names are resolved from here, so "..\\outside" reaches the Ogg file one level up, and
  // a cache path that followed the name would land beside it.
  fs::current_path(world_.file("game"));
  Kite::DSoundManager manager(test_support::TestWindow(), false);
  manager.SetCacheFolder(world_.file("game/cached"));
  EXPECT_TRUE(manager.LoadSound(5u, "..\\outside"));
  EXPECT_FALSE(fs::exists(world_.file("outside.wav")));
  // Not even the cache folder is made when the name is refused.
  EXPECT_FALSE(fs::exists(world_.file("game/cached")));
  // The working directory belongs to the whole process, so it is moved out of the subfolder before
  // the test ends.
  fs::current_path(world_.folder());
}

}  // namespace

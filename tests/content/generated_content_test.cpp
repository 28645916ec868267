// The content generators: the same run gives the same bytes, and what they
// write reads back through the engine's own readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "animation/Animation.hpp"
#include "animation/AnimationLoaderBase.hpp"
#include "animation/Object.hpp"
#include "animation/TextureCache.hpp"
#include "animation/load_animation.hpp"
#include "corva/io/IStream.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "engine/FontData.hpp"
#include "engine/ImageFont.hpp"
#include "engine/ImageLib.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/sound_decoders.hpp"
#include "content/content_test_support.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using content_test::decode_picture;
using content_test::PictureLoader;
using test_support::TempFolder;

// Both generators into the folder, as the build runs them; true when both
// succeed.
bool generate(const std::string& folder) {
  for (const char* program : {CONTENTGEN_PROGRAM, CONTENTGEN_MUSIC_PROGRAM}) {
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 '") + program + "' '" + folder + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return false;
  }
  return true;
}

// Every file below the folder by its relative path, with its bytes.
std::map<std::string, std::string> files_below(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = test_support::read_file(entry.path().string());
  return files;
}

// The content the build generated for the program folder.
class GeneratedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { files_ = new std::map<std::string, std::string>(files_below(GENERATED_CONTENT_DIR)); }
  static void TearDownTestSuite() { delete files_; }

  static std::string path(const std::string& relative) { return std::string(GENERATED_CONTENT_DIR) + "/" + relative; }
  // The relative paths that end with the extension.
  static std::vector<std::string> with_extension(const std::string& extension) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : *files_)
      if (fs::path(name).extension() == extension) found.push_back(name);
    return found;
  }

  static std::map<std::string, std::string>* files_;
};

std::map<std::string, std::string>* GeneratedContent::files_ = nullptr;

// An application that reads pictures from their files and keeps its error
// boxes, for the image font.
class PictureApp : public Kite::KiteAppBase {
 public:
  Kite::MemoryImage* GetImage(const std::string& name, bool) override { return decode_picture(name); }
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }

  std::vector<std::string> errors;
};

std::shared_ptr<corva::kite::a3d::Animation> load(const std::string& path, PictureLoader& loader) {
  return corva::kite::a3d::load_animation(path, corva::kite::a3d::report_to_log, loader);
}

// A run of its own gives what the build's run gave, byte for byte.
TEST_F(GeneratedContent, TheSameRunGivesTheSameBytes) {
  const TempFolder again;
  ASSERT_TRUE(generate(again.path()));
  const auto second = files_below(again.path());
  ASSERT_EQ(second.size(), files_->size());
  for (const auto& [name, bytes] : *files_) {
    const auto found = second.find(name);
    ASSERT_NE(found, second.end()) << name;
    EXPECT_TRUE(found->second == bytes) << name << " differs between two runs";
  }
}

TEST_F(GeneratedContent, EveryPictureDecodes) {
  const auto pictures = with_extension(".png");
  EXPECT_GT(pictures.size(), 50u);
  for (const std::string& name : pictures) {
    const auto image = ImageLib::ReadPNGImage(path(name));
    ASSERT_NE(image, nullptr) << name;
    EXPECT_GT(image->GetWidth(), 0) << name;
  }
  // The logos and full-screen pictures cover the whole 1024 x 768 screen.
  for (const char* name : {"data-logo/corvalen07/en/publisher.png", "data-logo/corvalen07/en/developer.png",
                           "data/Gui/Loading/background.png", "data/Gui/MainMenu/background.png", "survey.png"}) {
    const auto image = ImageLib::ReadPNGImage(path(name));
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->GetWidth(), 1024) << name;
    EXPECT_EQ(image->GetHeight(), 768) << name;
  }
}

TEST_F(GeneratedContent, EveryAnimationLoadsWithAllItsTextures) {
  const auto animations = with_extension(".a3d");
  EXPECT_GE(animations.size(), 20u);
  for (const std::string& name : animations) {
    PictureLoader loader;
    const auto animation = load(path(name), loader);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_FALSE(animation->objects().empty()) << name;
    EXPECT_TRUE(loader.missing.empty()) << name << " misses " << *loader.missing.begin();
  }
}

// Play times that screens rely on: the credits and the story end, the
// screen change takes a moment, the waiting starfish turns once a loop, a
// level ends two seconds after its mission is over.
TEST_F(GeneratedContent, AnimationsLastWhatTheirScreensNeed) {
  const std::pair<const char*, float> lengths[] = {
      {"data/Gui/Credits/credits.a3d", 28.0f},
      {"data/Stories/first-day.a3d", 12.0f},
      {"data/Stories/campaign-complete.a3d", 31.0f},
      {"data/Gui/Effects/ChangeScreenEffect/animation.a3d", 0.3f},
      {"data/Gui/Effects/ChangeScreenLoading/animation.a3d", 1.6f},
      {"data/Gui/Game/mission-over.a3d", 2.0f},
  };
  for (const auto& [name, seconds] : lengths) {
    PictureLoader loader;
    const auto animation = load(path(name), loader);
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_FLOAT_EQ(animation->play_time(), seconds) << name;
  }
}

TEST_F(GeneratedContent, TheProgressStripHasItsFrameTable) {
  corva::kite::AnimationOptimizedData table;
  ASSERT_TRUE(table.load(path("data/Gui/Loading/progress-ball_anim.dat")));
  ASSERT_EQ(table.frames_count(), 12u);
  EXPECT_EQ(table.frame_size(), (corva::math::Point2<int>(64, 64)));
  EXPECT_EQ(table.frame(11).rectangle.left, 11 * 64);
  const auto strip = ImageLib::ReadPNGImage(path("data/Gui/Loading/progress-ball.png"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetWidth(), 12 * 64);
}

TEST_F(GeneratedContent, SoundsAndMusicDecode) {
  const auto sounds = with_extension(".wav");
  EXPECT_GE(sounds.size(), 9u);
  for (const std::string& name : sounds) {
    const std::string& bytes = files_->at(name);
    Kite::SoundPcm pcm;
    ASSERT_TRUE(Kite::DecodeWave(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &pcm)) << name;
    EXPECT_EQ(pcm.format.wBitsPerSample, 16) << name;
    EXPECT_FALSE(pcm.bytes.empty()) << name;
  }
  const auto tracks = with_extension(".ogg");
  ASSERT_EQ(tracks.size(), 5u);  // the menu and the map, the cove by day and by night, the bay by day
  for (const std::string& name : tracks) {
    Kite::SoundPcm pcm;
    ASSERT_TRUE(Kite::DecodeOggFile(path(name), &pcm)) << name;
    const double seconds = static_cast<double>(pcm.bytes.size()) / pcm.format.nAvgBytesPerSec;
    EXPECT_GE(seconds, 60.0) << name;
  }
}

// Each playlist names tracks that exist, by their path in the program folder.
TEST_F(GeneratedContent, PlaylistsNameTheirTracks) {
  for (const char* name : {"data/Music/main-menu.txt", "data/Music/campaign.txt"}) {
    const std::string& list = files_->at(name);
    ASSERT_FALSE(list.empty()) << name;
    EXPECT_EQ(files_->count(list.substr(0, list.find('\n'))), 1u) << name;
  }
}

TEST_F(GeneratedContent, TheTitleFontLoadsWithItsCharacters) {
  PictureApp app;
  Kite::ImageFont font(&app, path("data/Gui/Fonts/title.txt"));
  ASSERT_TRUE(font.mFontData->mInitialized) << ::testing::PrintToString(app.errors);
  EXPECT_TRUE(app.errors.empty()) << app.errors.front();
  for (const char c : std::string("AZaz09 .,!?'-:"))
    EXPECT_GT(font.CharWidth(static_cast<wchar_t>(c)), 0) << c;
  EXPECT_GT(font.StringWidth(std::wstring(L"Options")), font.StringWidth(std::wstring(L"Exit")));
}

// A story is drawn over black: a panel as large as the screen lets none of
// it through, not even where the shore's waves meet the sea.
TEST_F(GeneratedContent, TheStoriesPanelsHideTheBlackBehindThem) {
  int panels = 0;
  for (const std::string& name : with_extension(".png")) {
    if (name.rfind("data/Stories/", 0) != 0) continue;
    const auto image = ImageLib::ReadPNGImage(path(name));
    ASSERT_NE(image, nullptr) << name;
    if (image->GetWidth() != 1024 || image->GetHeight() != 768) continue;
    ++panels;
    const std::uint32_t* bits = image->GetBits();
    int seen_through = 0;
    for (int i = 0; i < 1024 * 768; ++i) seen_through += (bits[i] >> 24) != 0xFF ? 1 : 0;
    EXPECT_EQ(seen_through, 0) << name;
  }
  EXPECT_GE(panels, 7) << "the sample story's three and the ending's four";
}

TEST_F(GeneratedContent, TheStoryPhrasesRead) {
  std::stringbuf bytes(files_->at("data/Stories/first-day_phrases.bin"), std::ios_base::in | std::ios_base::binary);
  corva::io::IStream in(&bytes);
  corva::kite::TextRenderControl::Phrases phrases;
  corva::kite::TextRenderControl::Loops loops;
  ASSERT_TRUE(corva::kite::read_phrase_file(in, phrases, loops));
  ASSERT_EQ(phrases.size(), 3u);
  EXPECT_EQ(phrases[0]->id, "root/stories/first-day/phrase-1");
  for (const auto& phrase : phrases) EXPECT_LT(phrase->start, phrase->end);
}

}  // namespace

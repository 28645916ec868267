// Loading animations from files: the texture cache, the sound script beside
// the file and the numbered sound variants; the game data's loader over it.
#include <gtest/gtest.h>

#include <fstream>

#include "anim/anim_test_support.hpp"
#include "animation/AnimationRender.hpp"
#include "animation/AnimationLoaderBase.hpp"
#include "animation/Object.hpp"
#include "animation/TextureCache.hpp"
#include "animation/animation_files.hpp"
#include "animation/load_animation.hpp"
#include "core/A3dAnimationRender.hpp"
#include "core/SkinAnimationLoader.hpp"
#include "platform/message_box.hpp"
#include "support/TempFolder.hpp"

namespace {

using anim_test::Animation;
using corva::kite::a3d::TextureCache;

// Images for every name but those holding "missing"; counts its loads.
struct CountingLoader : corva::kite::a3d::AnimationLoaderBase {
  // Records the name before deciding the answer, so a failed load counts as well. The size of
  // names is therefore the number of times the cache had to go to the loader.
  std::shared_ptr<Kite::Image> load_image(const std::string& name) override {
    names.push_back(name);
    return name.find("missing") != std::string::npos ? nullptr : anim_test::image(4, 4);
  }
  std::vector<std::string> names;
};

TEST(TextureCache, EqualKeysShareOneImageCountedUntilTheLastRelease) {
  TextureCache cache;
  CountingLoader loader;
  const auto grass = cache.get("grass.png", "data/fx/", loader, 0);
  EXPECT_EQ(cache.get("grass.png", "data/fx/", loader, 0), grass);
  EXPECT_EQ(cache.get("grass.tga", "data/fx/", loader, 0), grass);  // the extension is not part of the key
  // Three gets, one load: the loader is asked for the folder joined to the name without its
  // extension, and the same text is the key for use_count.
  EXPECT_EQ(loader.names, (std::vector<std::string>{"data/fx/grass"}));
  EXPECT_EQ(cache.use_count("data/fx/grass"), 3);
  // Each get above took one use, the cached ones too, so three releases are needed to reach 0.
  // Release builds the key from the same name and folder.
  for (int i = 0; i < 3; ++i) cache.release("grass.png", "data/fx/");
  EXPECT_EQ(cache.use_count("data/fx/grass"), 0);
  EXPECT_EQ(cache.get("", "data/fx/", loader, 0), nullptr);
}

TEST(TextureCache, MissingTexturesAreReportedAsTheModeSays) {
  TextureCache cache;
  CountingLoader loader;
  std::vector<std::string> boxes;
  // The hook stands in for the message box and answers at once, so the test does not wait for a
  // click. It captures the local boxes by reference, which is why the previous hook must be back
  // before the test returns.
  const auto previous = platform::set_message_box_hook([&](void*, const char* text, const char* caption, unsigned) {
    boxes.push_back(std::string(caption) + ": " + text);
    return platform::IDOK;
  });
  EXPECT_EQ(cache.get("missing.png", "", loader, 1), nullptr);
  EXPECT_EQ(cache.get("missing.png", "", loader, 1), nullptr);
  // Mode 1 shows a box at each failed get and does not remember the failure, so two gets give two
  // equal boxes.
  EXPECT_EQ(boxes, (std::vector<std::string>(2, "Error: File :missing not found!")));
  EXPECT_EQ(cache.get("missing.png", "", loader, 0), nullptr);  // a log line, asked again
  EXPECT_EQ(loader.names.size(), 3u);
  EXPECT_EQ(cache.get("missing.png", "", loader, 2), nullptr);  // remembered as absent
  EXPECT_EQ(cache.get("missing.png", "", loader, 2), nullptr);
  // Loads so far: two in mode 1, one in mode 0 and one in mode 2. The second get in mode 2 finds
  // the remembered absence and does not reach the loader.
  EXPECT_EQ(loader.names.size(), 4u);
  EXPECT_EQ(boxes.size(), 2u);
  platform::set_message_box_hook(previous);
}

class AnimationLoading : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // a test loads the file.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.file(name), std::ios::binary) << bytes;
  }
  // spark.a3d with one object textured "sand.png" and its sound script of
  // the sounds named.
  void write_spark(const std::vector<std::string>& sounds) {
    auto animation = anim_test::read_animation(anim_test::file_of(
        "animation {\n  object {\n    render_mode 0\n    material {\n      map {\n        texture sand.png\n"
        "      }\n    }\n  }\n}\n"));
    // Written before the sounds are added below, so the sounds can reach a loaded animation only
    // through the sound script.
    write("spark.a3d", corva::kite::a3d::animation_file(*animation));
    for (const std::string& name : sounds) {
      animation->sounds().push_back(std::make_shared<Animation::SoundInfo>());
      animation->sounds().back()->name = name;
    }
    // Without sounds no script is written, which lets the texture tests also cover an animation
    // with no script beside it.
    if (!sounds.empty()) write("spark.snd", corva::kite::a3d::sound_script_file(*animation));
  }
  std::string spark() const { return folder_.file("spark.a3d"); }

  test_support::TempFolder folder_;
  CountingLoader loader_;
  anim_test::RecordingSounds sounds_;
  // Built from sounds_, so it must be declared after it; members are destroyed in reverse order,
  // and the installation ends while the recorder still exists.
  anim_test::InstalledSounds installed_{sounds_};
};

TEST_F(AnimationLoading, AMissingFileGivesNothing) {
  EXPECT_EQ(corva::kite::a3d::load_animation(folder_.file("none.a3d"), 2, loader_), nullptr);
  EXPECT_TRUE(loader_.names.empty());
}

TEST_F(AnimationLoading, TexturesComeFromTheFilesFolderAndTwoLoadsShareThem) {
  write_spark({});
  const auto first = corva::kite::a3d::load_animation(spark(), 2, loader_);
  const auto second = corva::kite::a3d::load_animation(spark(), 2, loader_);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(loader_.names, (std::vector<std::string>{folder_.file("sand")}));
  const auto& image = first->objects()[0]->material.map.image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(second->objects()[0]->material.map.image(), image);
  // One use for each of the two animations, both still alive here, though the image was loaded
  // once.
  EXPECT_EQ(TextureCache::instance().use_count(folder_.file("sand")), 2);
  EXPECT_TRUE(first->sounds().empty());
}

TEST_F(AnimationLoading, TheLastAnimationOfATextureGivesItBack) {
  write_spark({});
  {
    const auto animation = corva::kite::a3d::load_animation(spark(), 2, loader_);
    // The animation dies at the end of this block, and its use of the texture must go with it: 1
    // inside, 0 after.
    EXPECT_EQ(TextureCache::instance().use_count(folder_.file("sand")), 1);
  }
  EXPECT_EQ(TextureCache::instance().use_count(folder_.file("sand")), 0);
}

TEST_F(AnimationLoading, SoundVariantsAreNumberedFilesBesideTheAnimation) {
  for (const char* file : {"boom_0.ogg", "boom_1.wav", "x_0.wav", "x_1.wav", "x_3.wav", "plain.wav", "surf_LOOP.au"})
    write(file, "sound");
  const std::string base = folder_.path() + "/";
  // Names stand here without extension. The ids expected below match the places in this list
  // counted from 100: boom_0 is 100, plain is 105, and x_3 would be 104.
  sounds_.loadable = {base + "boom_0", base + "boom_1", base + "x_0", base + "x_1", base + "x_3", base + "plain",
                      base + "surf_LOOP_0", base + "surf_LOOP"};
  write_spark({"boom", "x", "plain", "gone", "surf_LOOP"});
  const auto animation = corva::kite::a3d::load_animation(spark(), 2, loader_);
  ASSERT_TRUE(animation);
  const auto& loaded = animation->sounds();
  ASSERT_EQ(loaded.size(), 4u);  // "gone" has no file and is dropped
  EXPECT_EQ(loaded[0]->sound_ids, (std::vector<std::int32_t>{100, 101}));
  EXPECT_EQ(loaded[1]->sound_ids, (std::vector<std::int32_t>{102, 103}));  // the search stops at x_2
  // A name without numbered files falls back to the bare file, giving a single id.
  EXPECT_EQ(loaded[2]->sound_ids, (std::vector<std::int32_t>{105}));
  EXPECT_FALSE(loaded[2]->looped);
  EXPECT_EQ(loaded[3]->name, "surf_LOOP");
  // The name ending in LOOP is what sets both flags, since write_spark stores nothing but names.
  EXPECT_TRUE(loaded[3]->looped && loaded[3]->fade_in);
}

// The file system sees "plain.wav" in "plain.wav\0_N.wav": the search for
// variants once found it for every N and never ended.
TEST_F(AnimationLoading, ANameHoldingANulLoadsNothingAndEndsAtOnce) {
  write("plain.wav", "sound");
  sounds_.loadable = {folder_.path() + "/plain.wav"};
  // The length is given because a string made from the literal alone would stop at the NUL; 10 is
  // the nine characters of the name and the NUL itself.
  write_spark({std::string("plain.wav\0", 10)});
  const auto animation = corva::kite::a3d::load_animation(spark(), 2, loader_);
  ASSERT_TRUE(animation);
  EXPECT_TRUE(animation->sounds().empty());
  EXPECT_TRUE(sounds_.loads.empty());
}

TEST_F(AnimationLoading, OnlyTheFirstHundredVariantsAreLookedFor) {
  // Makes 101 files, one more than is looked for, so the search is ended by its limit and not by a
  // gap in the numbers.
  for (int n = 0; n <= 100; ++n) {
    write("hum_" + std::to_string(n) + ".wav", "sound");
    sounds_.loadable.push_back(folder_.path() + "/hum_" + std::to_string(n));
  }
  write_spark({"hum"});
  const auto animation = corva::kite::a3d::load_animation(spark(), 2, loader_);
  ASSERT_TRUE(animation && animation->sounds().size() == 1);
  EXPECT_EQ(animation->sounds()[0]->sound_ids.size(), 100u);
  EXPECT_EQ(sounds_.loads.back(), folder_.path() + "/hum_99");
}

TEST(GameDataAnimations, TheLoaderGivesRendersOfTheSkinsUncachedAnimations) {
  std::vector<std::pair<std::string, bool>> asked;
  corva::tidewell::core::SkinAnimationLoader loader([&](const std::string& path, bool no_cache) {
    asked.emplace_back(path, no_cache);
    return path == "none.a3d" ? nullptr : std::make_shared<Animation>();
  });
  const auto render = loader.load_render("data/gull.a3d");
  EXPECT_TRUE(render->has_animation());
  // A missing animation still gives a render, so a caller has to ask has_animation instead of
  // testing the pointer.
  EXPECT_FALSE(loader.load_render("none.a3d")->has_animation());
  // The flag is no_cache: both requests, the failed one too, ask for an animation of their own.
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"data/gull.a3d", true}, {"none.a3d", true}}));
  // The box is the instance's; mirroring reaches it.
  auto& adapter = static_cast<corva::tidewell::core::A3dAnimationRender&>(*render);
  render->set_mirrored(true);
  EXPECT_TRUE(adapter.instance()->mirrored());
  EXPECT_EQ(render->out_box(), adapter.instance()->out_box());
}

}  // namespace

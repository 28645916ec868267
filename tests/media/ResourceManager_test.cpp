// The resource manager: reading resource lists into records (with every
// reading error in its words), and loading, counting, looking up and
// unloading images, sounds and fonts by group.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageFont.hpp"
#include "engine/ResourceManager.hpp"
#include "engine/SoundManager.hpp"
#include "engine/SysFont.hpp"
#include "media/font_test_support.hpp"
#include "support/QuietSoundManager.hpp"

namespace {

using namespace Kite;

// A sound manager that hands out ids from 0 and loads every name but "missing".
class CountingSounds : public test_support::QuietSoundManager {
 public:
  // The id is recorded only on success, so the size of loaded, which is also the next free id,
  // does not grow after a failure.
  bool LoadSound(unsigned id, const std::string& name) override {
    if (name.find("missing") != std::string::npos) return false;
    loaded.push_back(static_cast<int>(id));
    return true;
  }
  using QuietSoundManager::LoadSound;
  void ReleaseSound(unsigned id) override { released.push_back(static_cast<int>(id)); }
  bool SetBaseVolume(unsigned, double volume) override {
    baseVolume = volume;
    return true;
  }
  bool SetBasePan(unsigned, int pan) override {
    basePan = pan;
    return true;
  }
  // -1 tells the manager that no id is left. Released ids are not handed out again here, since
  // loaded does not shrink.
  int GetFreeSoundId() override { return freeIds ? static_cast<int>(loaded.size()) : -1; }
  int GetNumSounds() override { return static_cast<int>(loaded.size()); }

  std::vector<int> loaded;
  std::vector<int> released;
  double baseVolume = -1;
  int basePan = 0;
  bool freeIds = true;
};

class ResourceTest : public ::testing::Test {
 protected:
  ResourceTest() {
    auto sounds = std::make_unique<CountingSounds>();
    // The plain pointer is taken before ownership moves to the app, because the local unique_ptr
    // is empty afterwards. It stays good as long as the app keeps this sound manager.
    this->sounds = sounds.get();
    app.soundManager = std::move(sounds);
    const auto opaque = [] { return font_test::MakeImage(64, 128, [](int, int) { return 0xFF102030u; }); };
    app.images["img/a.png"] = opaque;
    app.images["img/b.png"] = opaque;
    app.images["img/c.png"] = opaque;
    // The grid image is as large as one cel of the image it is used with: 64 × 128 in 2 columns
    // and 4 rows gives 32 × 32. Its left half is half transparent, its right half fully so.
    app.images["img/grid.png"] = [] { return font_test::MakeImage(32, 32, [](int x, int) { return x < 16 ? 0x80u : 0x00u; }); };
    // One column narrower than the 64 of b.png, which is enough for the size check to refuse it.
    app.images["img/narrow.png"] = [] { return font_test::MakeImage(63, 128, [](int, int) { return 0u; }); };
    app.images["img/half.png"] = [] { return font_test::MakeImage(4, 4, [](int x, int) { return x == 0 ? 0x80FFFFFFu : 0xFFFFFFFFu; }); };
  }

  // Reads the groups as a resource list.
  bool Read(const std::string& groups, const std::string& name = "res.xml") {
    test_support::write_file(folder.file(name), "<ResourceManifest>\n" + groups + "</ResourceManifest>\n");
    return manager.ParseResourcesFile(folder.file(name));
  }

  ResourceManager::ImageRes& Image(const std::string& id) {
    return static_cast<ResourceManager::ImageRes&>(*manager.mImageMap.at(id));
  }

  test_support::TempFolder folder;
  font_test::FontTestApp app;
  CountingSounds* sounds = nullptr;
  // Declared last, the manager is destroyed first, while the app and the sound manager it uses
  // still exist.
  ResourceManager manager{&app};
};

TEST_F(ResourceTest, ReadingErrorsInTheirWords) {
  struct Case {
    std::string text;  // the manifest's content, from its second line; ' for "
    std::string message;
    int line;
  };
  // In the first case the image without an id takes it from its file name, without folder and
  // extension: img/a.png becomes a and collides with the second image. The font of size 0 is
  // treated like one without a size.
  const Case cases[] = {
      {"<Resources id='g'><Image path='img/a.png'/><Image id='a' path='img/b.png'/></Resources>",
       "Resource already defined.", 2},
      {"<Resources id='g'>\n<Image id='x'/></Resources>", "No path specified.", 3},
      {"<Resources id='g'><Image path='a' anim='bounce'/></Resources>", "Invalid animation type.", 2},
      {"<Resources id='g'><Font path='!sys:Arial'/></Resources>", "SysFont needs point size", 2},
      {"<Resources id='g'><Font path='!sys:Arial' size='0'/></Resources>", "SysFont needs point size", 2},
      {"<Resources id='g'><Music path='a'/></Resources>", "Invalid Section 'Music'", 2},
      {"<Resources id='g'>stray</Resources>", "Element Not Expected 'stray'", 2},
      {"<Resources id=''></Resources>", "No id specified.", 2},
      {"<Resources id='g'><Image path='a'><Image path='b'/></Image></Resources>", "Unexpected element found.", 2},
      {"<Group/>", "Invalid Section 'Group'", 2},
  };
  const std::string path = folder.file("res.xml");
  for (const Case& c : cases) {
    std::string text = c.text;
    std::replace(text.begin(), text.end(), '\'', '"');
    test_support::write_file(path, "<ResourceManifest>\n" + text + "</ResourceManifest>");
    // A new manager for every case, since ids defined earlier would collide and an earlier error
    // would remain.
    ResourceManager fresh(&app);
    EXPECT_FALSE(fresh.ParseResourcesFile(path)) << c.text;
    EXPECT_EQ(fresh.GetErrorText(), c.message + " on Line " + std::to_string(c.line) + " in File '" + path + "'");
  }
}

TEST_F(ResourceTest, FilesThatCannotBeReadAndWrongRoots) {
  EXPECT_FALSE(manager.ParseResourcesFile(folder.file("none.xml")));
  // Searching backwards from position 0 tests only how the message begins. What follows the path
  // is left open.
  EXPECT_EQ(manager.GetErrorText().rfind("Resource file not found: " + folder.file("none.xml"), 0), 0u)
      << manager.GetErrorText();

  ResourceManager empty(&app);
  test_support::write_file(folder.file("empty.xml"), "");
  EXPECT_FALSE(empty.ParseResourcesFile(folder.file("empty.xml")));
  EXPECT_TRUE(empty.HadError());

  ResourceManager other(&app);
  test_support::write_file(folder.file("other.xml"), "<Other><Resources id=\"g\"><Image path=\"a\"/></Resources></Other>");
  EXPECT_FALSE(other.ParseResourcesFile(folder.file("other.xml")));
  EXPECT_EQ(other.GetErrorText(), "Expecting ResourceManifest tag on Line 1 in File '" + folder.file("other.xml") + "'");
  // The wrong root makes the call fail but does not stop it, so a failed read can still leave
  // records in the manager.
  EXPECT_EQ(other.CountImages("g"), 1) << "the groups are still read";
}

TEST_F(ResourceTest, DefaultsIdsAndAttributes) {
  // The default path is put before the paths that follow and the prefix before the ids, given or
  // derived. The backslash becomes a slash. !program and !sys: paths are not files and stay free
  // of the folder.
  ASSERT_TRUE(Read("<Resources id=\"g\">\n"
                   "<SetDefaults path=\"images\\\" idprefix=\"IMAGE_\"/>\n"
                   "<Image path=\"logo.png\" nopal=\"false\" rows=\"2\" cols=\" 3x\" anim=\"LOOP\" perframedelay=\"100, 200\"/>\n"
                   "<Image id=\"named\" path=\"!program\" alphacolor=\"ff00\" nobits2d=\"\"/>\n"
                   "<Sound id=\"logo\" path=\"snd\" volume=\"0.5\" pan=\"-20\"/>\n"
                   "<Font path=\"!sys:Arial\" size=\"12\" bold=\"\" tags=\"x\"/>\n"
                   "</Resources>\n<Resources id=\"g\"><Image path=\"more\" anim=\"once\" framemap=\"\"/></Resources>\n"))
      << manager.GetErrorText();
  const ResourceManager::ImageRes& logo = Image("IMAGE_logo");
  EXPECT_EQ(logo.mPath, "images/logo.png");
  EXPECT_FALSE(logo.mPalletize) << "nopal counts by its presence";
  EXPECT_EQ(logo.mCols, 3);
  EXPECT_EQ(logo.mAnimInfo.mAnimType, AnimInfo::AnimLoop);
  // Two delays are given for three columns, so the missing third is filled with 1. The columns
  // were written as " 3x": leading space and trailing letters do not disturb the number.
  EXPECT_EQ(logo.mAnimInfo.mPerFrameDelay, (std::vector<std::int32_t>{100, 200, 1})) << "one per cel of 3 columns";
  EXPECT_EQ(Image("IMAGE_more").mAnimInfo.mFrameMap, std::vector<std::int32_t>{0}) << "an empty list is one 0";
  const ResourceManager::ImageRes& named = Image("IMAGE_named");
  EXPECT_TRUE(named.mFromProgram);
  EXPECT_EQ(named.mPath, "!program");
  // The value is read as hexadecimal without any prefix.
  EXPECT_EQ(named.mAlphaColor, 0xFF00);
  EXPECT_TRUE(named.mPurgeBits) << "without 3-D, nobits2d purges";
  // The image and the sound may both be IMAGE_logo because each kind has a map of its own.
  auto& sound = static_cast<ResourceManager::SoundRes&>(*manager.mSoundMap.at("IMAGE_logo"));
  EXPECT_DOUBLE_EQ(sound.mVolume, 0.5);
  EXPECT_EQ(sound.mPanning, -20);
  auto& font = static_cast<ResourceManager::FontRes&>(*manager.mFontMap.at("IMAGE_!sys:Arial"));
  EXPECT_TRUE(font.mSysFont);
  EXPECT_TRUE(font.mBold);
  EXPECT_EQ(font.mPath, "Arial");
  EXPECT_EQ(font.mSize, 12);
  // The first group brings four records and the second, with the same id, adds one.
  EXPECT_EQ(manager.mResGroupMap["g"].size(), 5u) << "two groups of one id make one list";

  // Defaults hold for later files.
  ASSERT_TRUE(Read("<Resources id=\"h\"><Image path=\"x.png\"/></Resources>", "second.xml"));
  EXPECT_EQ(Image("IMAGE_x").mPath, "images/x.png");
  // Group g holds logo, named and more, and named is left out because the program supplies it.
  // Asking without a group counts all three and the x of group h, which makes 4.
  EXPECT_EQ(manager.CountImages("g"), 3 - 1) << "from-program records count only without a group";
  EXPECT_EQ(manager.CountImages(""), 4);
  EXPECT_EQ(manager.CountResources("g"), 2 + 1 + 1);
}

TEST_F(ResourceTest, GroupsLoadStepwiseCountAndUnload) {
  ASSERT_TRUE(Read("<Resources id=\"g\"><Image id=\"a\" path=\"img/a.png\"/><Sound id=\"s\" path=\"s\" volume=\"0.25\" pan=\"5\"/>"
                   "<Image id=\"p\" path=\"!program\"/></Resources>"
                   "<Resources id=\"bad\"><Image id=\"b\" path=\"img/b.png\"/><Image id=\"m\" path=\"img/missing.png\"/>"
                   "<Image id=\"c\" path=\"img/c.png\"/></Resources>"));
  // ImageById hands out what is loaded and throws otherwise. It does not load anything itself,
  // unlike LoadImageById further down.
  EXPECT_THROW(manager.ImageById("a"), ResourceManagerException);
  ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetErrorText();
  EXPECT_EQ(manager.SoundById("s"), 0);
  EXPECT_DOUBLE_EQ(sounds->baseVolume, 0.25);
  EXPECT_EQ(sounds->basePan, 5);
  EXPECT_NE(static_cast<MemoryImage*>(manager.ImageById("a")), nullptr);
  // Loading a loaded group raises its count without reading the files again, so each LoadGroup
  // needs an UnloadGroup of its own before the image is let go.
  EXPECT_TRUE(manager.LoadGroup("g"));
  EXPECT_EQ(app.loads["img/a.png"], 1);

  manager.UnloadGroup("g");
  EXPECT_NE(static_cast<MemoryImage*>(manager.FindImage("a")), nullptr) << "loaded twice, unloaded once";
  manager.UnloadGroup("g");
  EXPECT_EQ(static_cast<MemoryImage*>(manager.FindImage("a")), nullptr);
  // The sound goes back once, with the second unload, under the id 0 it was given.
  EXPECT_EQ(sounds->released, std::vector<int>{0});
  EXPECT_FALSE(manager.IsGroupLoaded("g"));

  // The second of three fails: the first stays loaded, the third is not tried.
  EXPECT_FALSE(manager.LoadGroup("bad"));
  EXPECT_EQ(manager.GetErrorText(), "Failed to load image: img/missing.png");
  // A group that fails partway is not rolled back. What was loaded before the error stays in
  // memory until it is unloaded.
  EXPECT_NE(static_cast<MemoryImage*>(manager.FindImage("b")), nullptr);
  EXPECT_EQ(app.loads.count("img/c.png"), 0u);
  EXPECT_FALSE(manager.IsGroupLoaded("bad"));
  EXPECT_FALSE(manager.LoadNextInGroup()) << "a failure stops the group until it is begun again";
  try {
    // c was not tried, so the exception's text names m's file, the cause of the stopped group,
    // rather than c itself.
    manager.ImageById("c");
    FAIL();
  } catch (const ResourceManagerException& e) {
    EXPECT_EQ(e.mText, "Failed to load image: img/missing.png") << "the first error is the one carried";
  }
  // Loading a single resource goes its own way, past the group that stopped at the earlier error.
  EXPECT_NE(static_cast<MemoryImage*>(manager.LoadImageById("c")), nullptr) << "loads on demand";
  EXPECT_EQ(static_cast<MemoryImage*>(manager.LoadImageById("p")), nullptr) << "the program makes its own";

  // b belongs to a group that is not counted as loaded, yet it is released here, so this also
  // clears up after a failed load.
  manager.UnloadGroup("");
  EXPECT_EQ(static_cast<MemoryImage*>(manager.FindImage("b")), nullptr) << "the empty group unloads every group";
}

TEST_F(ResourceTest, ImageOptionsAndSeparateAlpha) {
  ASSERT_TRUE(Read("<Resources id=\"g\">"
                   "<Image id=\"grid\" path=\"img/a.png\" alphagrid=\"img/grid.png\" rows=\"4\" cols=\"2\" nopal=\"\" a4r4g4b4=\"\"/>"
                   "<Image id=\"mask\" path=\"img/b.png\" variant=\"v\" alphaimage=\"img/narrow.png\"/>"
                   "<Image id=\"half\" path=\"img/half.png\" ddsurface=\"\" nopal=\"\"/>"
                   "<Image id=\"solid\" path=\"img/a.png\" variant=\"w\" ddsurface=\"\" anim=\"pingpong\"/>"
                   "</Resources>"));
  ASSERT_TRUE(manager.LoadImageById("grid"));
  MemoryImage* grid = manager.FindImage("grid");
  // The grid's alpha is repeated for every cel. Columns 0 and 20 fall in its left and right half,
  // and column 32 + 5 is column 5 of the next cel. The colour bits come from a.png unchanged.
  EXPECT_EQ(grid->GetBits()[0] >> 24, 0x80u);
  EXPECT_EQ(grid->GetBits()[20] >> 24, 0x00u);
  EXPECT_EQ(grid->GetBits()[32 + 5] >> 24, 0x80u) << "the second column's cel";
  EXPECT_EQ(grid->GetBits()[0] & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(grid->mNumRows, 4);
  EXPECT_EQ(grid->mTextureFlags & 4u, 4u);

  EXPECT_FALSE(manager.LoadImageById("mask"));
  EXPECT_EQ(manager.GetErrorText(), "AlphaImage size mismatch between img/b.png and img/narrow.png");
  // The colour image had already been loaded when the sizes were compared. After the mismatch the
  // record holds no image, so a half-finished one cannot be handed out.
  EXPECT_EQ(static_cast<MemoryImage*>(Image("mask").mImage), nullptr);

  ASSERT_TRUE(manager.LoadImageById("half"));
  EXPECT_FALSE(static_cast<MemoryImage*>(manager.FindImage("half"))->mDropBitsWanted)
      << "partial transparency keeps the bits in memory";
  // This is a.png again, under the variant w. It must not be the picture whose alpha the grid
  // rewrote above, because its bits can be dropped only if it is fully opaque.
  ASSERT_TRUE(manager.LoadImageById("solid"));
  MemoryImage* solid = manager.FindImage("solid");
  EXPECT_TRUE(solid->mDropBitsWanted);
  ASSERT_NE(solid->mAnimInfo, nullptr);
  EXPECT_EQ(solid->mAnimInfo->mAnimType, AnimInfo::AnimPingPong);
}

TEST_F(ResourceTest, FontsOfEveryKind) {
  // It has to be in place before the group loads, as it answers and records the request for the
  // system font.
  font_test::FixedSystemFonts fixed;
  app.images["glyphs.png"] = [] { return font_test::GlyphStrip(2, 4, 6, {0xFFFFFFFF}); };
  test_support::write_file(folder.file("widths.txt"), "3 a 4 b 4");
  // B is copied from A before A gets its exclusion, so shadow shuts out A alone. With both tags
  // set that leaves just B.
  test_support::write_file(folder.file("font.txt"),
                           "CreateLayer A; CreateLayerFrom B A; LayerRequireTags B ('bold'); LayerExcludeTags A ('shadow');");
  // The copy refers to desc by id and stands after it, so the font it duplicates has been loaded
  // by the time its turn comes.
  ASSERT_TRUE(Read("<Resources id=\"g\">"
                   "<Font id=\"sys\" path=\"!sys:Arial\" size=\"12\" bold=\"\"/>"
                   "<Font id=\"desc\" path=\"" + folder.file("font.txt") + "\" tags=\"bold, shadow\"/>"
                   "<Font id=\"list\" path=\"" + folder.file("widths.txt") + "\" image=\"glyphs.png\"/>"
                   "<Font id=\"copy\" path=\"!ref:desc\"/>"
                   "</Resources>"
                   "<Resources id=\"bad\"><Font id=\"orphan\" path=\"!ref:nothing\"/></Resources>"
                   "<Resources id=\"broken\"><Font id=\"none\" path=\"none.txt\"/></Resources>"));
  ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetErrorText();
  EXPECT_NE(dynamic_cast<SysFont*>(manager.FontById("sys")), nullptr);
  EXPECT_TRUE(fixed.requests().at(0).bold);
  auto* desc = dynamic_cast<ImageFont*>(manager.FontById("desc"));
  ASSERT_NE(desc, nullptr);
  // The tags are split at the comma, freed of spaces and turned to upper case, the form in which
  // the layers keep theirs.
  EXPECT_EQ(desc->mTags, (std::vector<std::wstring>{L"BOLD", L"SHADOW"}));
  EXPECT_EQ(desc->mActiveLayers.size(), 1u) << "B needs bold; A is dropped by shadow";
  // a and b are 4 each. The leading 3 of the list is the width of the space and does not enter.
  EXPECT_EQ(manager.FontById("list")->StringWidth(L"ab"), 8);
  auto* copy = dynamic_cast<ImageFont*>(manager.FontById("copy"));
  ASSERT_NE(copy, nullptr);
  // The reference shares the font data instead of reading the descriptor a second time.
  EXPECT_EQ(copy->mFontData, desc->mFontData);

  EXPECT_FALSE(manager.LoadGroup("bad"));
  EXPECT_EQ(manager.GetErrorText(), "Ref font not found: nothing");
  // Beginning another group clears the old error, so the message is the one for this group.
  EXPECT_FALSE(manager.LoadGroup("broken"));
  EXPECT_EQ(manager.GetErrorText(), "Failed to load font: none.txt");
  EXPECT_THROW(manager.FontById("none"), ResourceManagerException);
  // The two calls differ on failure: FontById throws, while LoadFontById tries to load and returns
  // null, which the caller has to check.
  EXPECT_EQ(manager.LoadFontById("none"), nullptr);
}

TEST_F(ResourceTest, SoundsWithoutFreeIdsOrFiles) {
  ASSERT_TRUE(Read("<Resources id=\"g\"><Sound id=\"m\" path=\"missing\"/></Resources>"));
  EXPECT_FALSE(manager.LoadGroup("g"));
  EXPECT_EQ(manager.GetErrorText(), "Failed to load sound: missing");
  sounds->freeIds = false;
  // The id is asked for before the file, so with none free the missing file no longer matters and
  // the message changes.
  EXPECT_FALSE(manager.LoadGroup("g"));
  EXPECT_EQ(manager.GetErrorText(), "Out of free sound ids");
  EXPECT_THROW(manager.SoundById("m"), ResourceManagerException);
}

}  // namespace

// The application's resource manager: groups loaded one record per call with
// their counters (also in the toolkit's time slices), failures raised, and
// language variants of record paths preferred on disk and in archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/skin_settings.hpp"
#include "corva/kite/screens/LoadingManager.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/PakInterface.hpp"
#include "pakbuild/PakBuilder.hpp"
#include "support/TempFolder.hpp"

namespace {

// An application whose images are blank and whose image reads are recorded;
// names holding "broken" cannot be read.
class ImageApp : public Kite::KiteAppBase {
 public:
  // The name is recorded before the failure is decided, so failed reads show up in the list as
  // well. The names are the paths after any language variant has been chosen.
  Kite::MemoryImage* GetImage(const std::string& fileName, bool) override {
    reads.push_back(fileName);
    if (fileName.find("broken") != std::string::npos) return nullptr;
    auto* image = new Kite::MemoryImage(this);
    image->Create(2, 2);
    return image;
  }
  std::vector<std::string> reads;
};

class ResourceManagerTest : public ::testing::Test {
 protected:
  // The manifests name their pictures by relative paths, so the search for language variants on
  // disk looks into the current folder, which has to be the temporary one.
  ResourceManagerTest() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.path());
    corva::kite::set_resource_local_root("data/en");
    // An application takes the process's archive interface with it when it goes.
    if (Kite::gPakInterface == nullptr) Kite::gPakInterface = new Kite::PakInterface;
  }
  // The local root and the current folder belong to the whole process. Both are put back here,
  // before the temporary folder is removed with the members.
  ~ResourceManagerTest() override {
    corva::kite::set_resource_local_root("");
    std::filesystem::current_path(previous);
  }

  // Wraps the groups in a manifest and parses it into the manager. An ASSERT in here ends this
  // helper and not the calling test.
  void Read(const std::string& groups) {
    test_support::write_file(folder.file("res.xml"), "<ResourceManifest>\n" + groups + "</ResourceManifest>\n");
    ASSERT_TRUE(manager.ParseResourcesFile(folder.file("res.xml"))) << manager.GetErrorText();
  }

  // The content does not matter: the search asks whether the file exists, and ImageApp makes blank
  // pictures without opening it.
  void Touch(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
    test_support::write_file(folder.file(name), "x");
  }

  const std::string& PathOf(const std::string& id) { return manager.mImageMap.at(id)->mPath; }

  test_support::TempFolder folder;
  std::filesystem::path previous;
  ImageApp app;
  corva::kite::ResourceManager manager{&app};
};

const char* const five_images =
    "<Resources id=\"g\"><Image id=\"a\" path=\"img/a\"/><Image id=\"b\" path=\"img/b\"/>"
    "<Image id=\"c\" path=\"img/c\"/><Image id=\"d\" path=\"img/d\"/><Image id=\"e\" path=\"img/e\"/></Resources>";

TEST_F(ResourceManagerTest, AGroupLoadsOneRecordPerCallAndCountsAsLoadedAfterOneCallMore) {
  Read(five_images);
  EXPECT_EQ(manager.begin_load("g"), 5);
  for (int call = 1; call <= 5; ++call) {
    EXPECT_TRUE(manager.load_next());
    EXPECT_EQ(manager.loaded_count(), call);
    EXPECT_FALSE(manager.IsGroupLoaded("g"));
  }
  EXPECT_EQ(app.reads, (std::vector<std::string>{"img/a", "img/b", "img/c", "img/d", "img/e"}));
  // The sixth call finds nothing left and returns false. It loads no record but marks the group as
  // loaded, so a caller that stops after total_count() calls would leave the group unfinished.
  EXPECT_FALSE(manager.load_next());
  EXPECT_TRUE(manager.IsGroupLoaded("g"));
  EXPECT_EQ(manager.total_count(), 5);
}

TEST_F(ResourceManagerTest, RecordsLoadedBeforeAreSkippedButStillCounted) {
  Read(five_images);
  // Loads "b" and "d" by themselves first, so three of the five records are left for the group.
  ASSERT_NE(static_cast<Kite::MemoryImage*>(manager.LoadImageById("b")), nullptr);
  ASSERT_NE(static_cast<Kite::MemoryImage*>(manager.LoadImageById("d")), nullptr);
  EXPECT_EQ(manager.begin_load("g"), 5);
  int calls = 0;
  while (manager.load_next()) ++calls;
  EXPECT_EQ(calls, 3);
  // Skipped records stay in the total of 5 but do not raise the loaded count, which ends at 3.
  // Completion therefore shows in the return value of load_next() and not in the two counters
  // being equal.
  EXPECT_EQ(manager.loaded_count(), 3);
  EXPECT_FALSE(manager.load_next());
  EXPECT_EQ(manager.loaded_count(), 3);
}

TEST_F(ResourceManagerTest, AnUnknownOrEmptyGroupHasNothingToLoad) {
  Read(five_images);
  EXPECT_EQ(manager.begin_load("none"), 0);
  EXPECT_EQ(manager.loaded_count(), 0);
}

TEST_F(ResourceManagerTest, OnDemandTheCountersMeetAtOnceWithoutLoading) {
  Read(five_images);
  corva::kite::set_load_on_demand(true);
  EXPECT_EQ(manager.begin_load("g"), 5);
  // A single call lifts the count from 0 to 5 and still returns true, while no picture is read.
  const bool more = manager.load_next();
  // The switch is global, so it is turned off before the checks and does not reach other tests.
  corva::kite::set_load_on_demand(false);
  EXPECT_TRUE(more);
  EXPECT_EQ(manager.loaded_count(), 5);
  EXPECT_TRUE(app.reads.empty());
}

TEST_F(ResourceManagerTest, AFailedRecordRaisesWithTheFirstErrorUntilTheNextGroupBegins) {
  Read("<Resources id=\"g\"><Image id=\"a\" path=\"img/a\"/><Image id=\"x\" path=\"img/broken\"/>"
       "<Image id=\"c\" path=\"img/c\"/></Resources><Resources id=\"h\"><Image id=\"h\" path=\"img/h\"/></Resources>");
  manager.begin_load("g");
  EXPECT_TRUE(manager.load_next());
  // Asked twice, because the error stays: the second call raises the same text again and does not
  // go on to "c".
  for (int call = 0; call < 2; ++call) {
    try {
      manager.load_next();
      ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& error) {
      // The prefix and the manager's error text are joined without a space.
      EXPECT_STREQ(error.what(), "Can't load resourcesFailed to load image: img/broken");
    }
  }
  // Beginning another group clears the error, and "h" loads as usual.
  EXPECT_EQ(manager.begin_load("h"), 1);
  EXPECT_TRUE(manager.load_next());
  EXPECT_FALSE(manager.load_next());
}

TEST_F(ResourceManagerTest, TheLoadingManagerLoadsAGroupInTimeSlicesAndRaisesItsErrorText) {
  Read(std::string(five_images) + "<Resources id=\"h\"><Image id=\"x\" path=\"img/broken\"/></Resources>");
  int finished = 0;
  corva::kite::LoadingManager loading(manager, "g", [&] { ++finished; }, 20);
  loading.start();
  // Two records are read per update, so the five are done after 2, 4 and 5 reads. The fourth
  // update reads nothing more, and the callback has still run just once.
  const std::size_t reads_after[] = {2, 4, 5, 5};
  for (const std::size_t reads : reads_after) {
    loading.update(10);
    EXPECT_EQ(app.reads.size(), reads);
  }
  EXPECT_FLOAT_EQ(loading.progress(), 1.0f);
  EXPECT_EQ(finished, 1);

  // No callback is given, as the load fails before it could finish.
  corva::kite::LoadingManager broken(manager, "h", nullptr, 20);
  broken.start();
  try {
    broken.update(10);
    ADD_FAILURE() << "no error raised";
  } catch (const std::runtime_error& error) {
    // Here the error text comes without the prefix that load_next() puts before it.
    EXPECT_STREQ(error.what(), "Failed to load image: img/broken");
  }
}

// A screen made between two slices loads its own group at once (a notice
// pushed over the player list before the list's first update): the group
// being loaded in slices still loads whole before it is reported finished.
TEST_F(ResourceManagerTest, AGroupLoadedInBetweenDoesNotEndTheGroupLoadedInSlices) {
  Read(std::string(five_images) + "<Resources id=\"h\"><Image id=\"h\" path=\"img/h\"/></Resources>");
  int finished = 0;
  corva::kite::LoadingManager loading(manager, "g", [&] { ++finished; }, 20);
  loading.start();
  loading.update(10);
  // Loads the whole of "h" in one call while "g" stands at two of its five records.
  ASSERT_TRUE(manager.LoadGroup("h"));
  while (finished == 0 && app.reads.size() < 10) loading.update(10);
  // The picture of "h" sits between "b" and "c": the sliced load goes on where it stopped and
  // neither repeats nor skips a record.
  EXPECT_EQ(app.reads, (std::vector<std::string>{"img/a", "img/b", "img/h", "img/c", "img/d", "img/e"}));
  EXPECT_EQ(finished, 1);
  // Each group keeps its own load count: giving "h" back leaves "g" loaded.
  manager.UnloadGroup("h");
  EXPECT_NE(static_cast<Kite::MemoryImage*>(manager.FindImage("a")), nullptr);
}

TEST_F(ResourceManagerTest, ALanguageVariantOnDiskIsLoadedAndKeptForGood) {
  // Four cases: "x" has a variant, "y" has one under another extension and is written with
  // capitals, "z" has none, and "f" has only a folder of a similar name. The capitals do not keep
  // "y" from matching.
  Read("<Resources id=\"g\"><Image id=\"x\" path=\"data/images/x.png\"/><Image id=\"y\" path=\"Data/Images/y\"/>"
       "<Image id=\"z\" path=\"data/images/z.png\"/><Image id=\"f\" path=\"data/images/f\"/></Resources>");
  Touch("data/en/images/x.png");
  // A path without an extension stands for a file with any extension.
  Touch("data/en/images/y.jpg");
  // A folder of the variant's name is not a file.
  std::filesystem::create_directories(folder.file("data/en/images/f.d"));
  ASSERT_TRUE(manager.LoadGroup("g")) << manager.GetErrorText();
  EXPECT_EQ(app.reads, (std::vector<std::string>{"data/en/images/x.png", "data/en/images/y", "data/images/z.png",
                                                 "data/images/f"}));
  EXPECT_EQ(PathOf("x"), "data/en/images/x.png");
  EXPECT_EQ(PathOf("z"), "data/images/z.png");
  // The variant's path replaced the one in the record. It begins with "data/" too, so this second
  // load checks that the language folder is not put in once more.
  manager.UnloadGroup("g");
  ASSERT_TRUE(manager.LoadGroup("g"));
  EXPECT_EQ(PathOf("x"), "data/en/images/x.png");
}

TEST_F(ResourceManagerTest, ALanguageVariantInAMountedArchiveIsLoaded) {
  // The archive stores its names with backslashes while the manifest uses slashes; the lookup has
  // to treat them alike. No such file exists on disk, so the archive is the only source.
  test_support::write_file(folder.file("lang.pak"), pakbuild::EncodeArchive({{"data\\en\\images\\x.png", "x", 0}}));
  ASSERT_TRUE(Kite::gPakInterface->AddPakFile("lang.pak"));
  Read("<Resources id=\"g\"><Image id=\"x\" path=\"data/images/x.png\"/></Resources>");
  manager.begin_load("g");
  EXPECT_TRUE(manager.load_next());
  EXPECT_EQ(PathOf("x"), "data/en/images/x.png");
}

}  // namespace

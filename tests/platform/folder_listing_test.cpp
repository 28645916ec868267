#include "platform/folder_listing.hpp"

#include "platform/file_system.hpp"
#include "platform/replace_file.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::make_folder;
using test_support::TempFolder;
using test_support::write_file;

// Waits until folders changed so far count as still: a listing read from now
// on is kept until its folder changes.
void let_folders_settle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

// A folder whose listing is kept: only a change of the folder can bring a new
// name to light.
class KeptFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    make_folder(folder.file("Pictures"));
    write_file(folder.file("Pictures/Ball.png"), "ball");
    let_folders_settle();
    // The first lookup reads the folder, the second is answered from the kept listing.
    for (int lookup = 0; lookup < 2; ++lookup) ASSERT_EQ(path("pictures/BALL.PNG"), folder.file("Pictures/Ball.png"));
  }

  std::string path(const std::string& relative) const {
    return platform::disk_path((folder.path() + "\\" + relative).c_str());
  }

  TempFolder folder;
};

TEST_F(KeptFolder, ASaveIsSeenAtTheNextLookup) {
  EXPECT_EQ(path("pictures/NEW.png"), folder.file("Pictures/NEW.png"));  // not there yet: kept as given
  ASSERT_TRUE(platform::replace_file(folder.file("Pictures/New.png"), "new"));
  EXPECT_EQ(path("pictures/NEW.png"), folder.file("Pictures/New.png"));
}

TEST_F(KeptFolder, ANewFolderAndWhatIsMadeInItAreSeen) {
  EXPECT_EQ(path("PICTURES/sub/a.txt"), folder.file("Pictures/sub/a.txt"));
  ASSERT_TRUE(platform::create_folder_path(folder.file("Pictures/Sub")));
  EXPECT_EQ(path("PICTURES/sub/a.txt"), folder.file("Pictures/Sub/a.txt"));
  std::FILE* file = platform::open_file_stream(folder.file("Pictures/Sub/A.txt").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(path("PICTURES/sub/a.txt"), folder.file("Pictures/Sub/A.txt"));
}

TEST_F(KeptFolder, RenamesAndRemovalsAreSeen) {
  ASSERT_TRUE(platform::move_file(folder.file("Pictures/Ball.png").c_str(), folder.file("Pictures/Round.PNG").c_str()));
  EXPECT_EQ(path("pictures/round.png"), folder.file("Pictures/Round.PNG"));
  EXPECT_EQ(path("pictures/ball.png"), folder.file("Pictures/ball.png"));
  ASSERT_TRUE(platform::delete_file(folder.file("Pictures/Round.PNG").c_str()));
  EXPECT_EQ(path("pictures/round.png"), folder.file("Pictures/round.png"));
}

TEST_F(KeptFolder, FilesOtherProgramsMakeAreSeenToo) {
  write_file(folder.file("Pictures/Other.png"), "made without the platform layer");
  EXPECT_EQ(path("pictures/OTHER.png"), folder.file("Pictures/Other.png"));
  std::filesystem::rename(folder.file("Pictures"), folder.file("Images"));
  EXPECT_EQ(path("IMAGES/other.PNG"), folder.file("Images/Other.png"));
}

TEST(FolderListing, AFolderChangedJustBeforeItWasReadIsReadAgain) {
  TempFolder folder;
  // Both files are made within one tick of the clock that stamps folders.
  write_file(folder.file("First.txt"), "");
  EXPECT_EQ(platform::disk_path(folder.file("FIRST.TXT").c_str()), folder.file("First.txt"));
  write_file(folder.file("Second.txt"), "");
  EXPECT_EQ(platform::disk_path(folder.file("SECOND.TXT").c_str()), folder.file("Second.txt"));
}

TEST(FolderListing, MissingAndEmptyFolders) {
  TempFolder folder;
  make_folder(folder.file("Empty"));
  const auto empty = platform::folder_listing(folder.file("EMPTY").c_str());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->find("anything").empty());
  const auto missing = platform::folder_listing(folder.file("Missing/Deeper").c_str());
  ASSERT_NE(missing, nullptr);  // nothing is there: an empty listing, not an unknown one
  EXPECT_TRUE(missing->find("anything").empty());
  EXPECT_EQ(platform::disk_path(folder.file("missing/Deeper/x").c_str()), folder.file("missing/Deeper/x"));
  // A file where a folder is asked for holds nothing either.
  write_file(folder.file("plain"), "");
  EXPECT_TRUE(platform::folder_listing(folder.file("PLAIN").c_str())->find("x").empty());
}

TEST(FolderListing, FindsEveryCaseAndPrefersTheExactSpelling) {
  const platform::FolderListing listing({"readme", "README", "ReadMe", "\xD0\x94\xD0\xB0.txt", "other", "Ball.v2.PNG"});
  EXPECT_EQ(listing.find("ReadMe"), "ReadMe");
  EXPECT_EQ(listing.find("rEADME"), "README");  // the first in byte order
  EXPECT_EQ(listing.find("\xC4\xC0.TXT"), "\xD0\x94\xD0\xB0.txt");  // "ДА.TXT" in windows-1251
  EXPECT_EQ(listing.find("OTHER"), "other");
  EXPECT_TRUE(listing.find("missing").empty());
  EXPECT_TRUE(listing.find("").empty());

  // Names without the extension their last "." starts.
  for (const char* stem : {"ball.V2", "\xE4\xE0", "readme", "OTHER"}) EXPECT_TRUE(listing.holds_stem(stem)) << stem;
  for (const char* stem : {"ball", "ball.v2.png", "_ball.v2", "\xE4"}) EXPECT_FALSE(listing.holds_stem(stem)) << stem;
}

TEST(FolderListing, ThreadsLookUpWhileAnotherSaves) {
  TempFolder folder;
  for (int i = 0; i < 50; ++i) write_file(folder.file("Kept" + std::to_string(i)), "");
  let_folders_settle();
  std::atomic<bool> wrong{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&folder, &wrong] {
      for (int i = 0; i < 200; ++i) {
        const std::string name = "Kept" + std::to_string(i % 50);
        if (platform::disk_path(folder.file("KEPT" + std::to_string(i % 50)).c_str()) != folder.file(name))
          wrong = true;
      }
    });
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(platform::replace_file(folder.file("Saved" + std::to_string(i)), "x"));
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(wrong);
  for (int i = 0; i < 20; ++i) {
    const std::string saved = "Saved" + std::to_string(i);
    EXPECT_EQ(platform::disk_path(folder.file("SAVED" + std::to_string(i)).c_str()), folder.file(saved));
  }
}

}  // namespace

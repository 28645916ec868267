/*
 * Runs the platform file layer against real files and checks results by exact on-disk spelling,
 * returned values and, for some failures, errno. Tests that need files build a small tree in a
 * TempFolder, then call the platform functions, often with other letter cases or backslashes. Path
 * lookup is tested first because the later tests for attributes, folders, streams, moves and
 * handles lean on the same case-blind matching. The current folder and XDG_DATA_HOME belong to the
 * whole process, so the tests that change them put them back at their end.
 */
#include "platform/file_system.hpp"

#include "platform/file_handle.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using test_support::make_folder;
using test_support::TempFolder;
using test_support::write_file;

// "Данные" in windows-1251 and in UTF-8.
const std::string data_ansi = "\xC4\xE0\xED\xED\xFB\xE5";
const std::string data_utf8 = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";

TEST(DiskPath, ResolvesEveryComponentIgnoringCase) {
  TempFolder folder;
  make_folder(folder.file("Packages/Xml"));
  write_file(folder.file("Packages/Xml/App.xml"), "");
  const std::string wanted = folder.file("Packages/Xml/App.xml");
  // Both spellings must come back with the disk's letter case and forward slashes, whichever
  // separator was passed in.
  EXPECT_EQ(platform::disk_path((folder.path() + "\\packages\\XML\\app.XML").c_str()), wanted);
  EXPECT_EQ(platform::disk_path((folder.path() + "/PACKAGES/xml/App.xml").c_str()), wanted);
}

TEST(DiskPath, KeepsWhatIsNotThereYet) {
  TempFolder folder;
  make_folder(folder.file("Saves"));
  // "saves" exists and takes the disk's spelling "Saves", while "New/profiles.dat" matches nothing
  // and keeps the caller's case with only its separator turned. A caller can thus create a new
  // file inside a folder it names in another case.
  EXPECT_EQ(platform::disk_path((folder.path() + "\\saves\\New\\profiles.dat").c_str()),
            folder.file("Saves/New/profiles.dat"));
  // A trailing separator survives the lookup, as "/".
  EXPECT_EQ(platform::disk_path((folder.path() + "\\saves\\").c_str()), folder.file("Saves/"));
}

// Relative paths start in the current folder; a path whose first folder is
// missing there, or at the root, is kept as spelled however deep it goes.
TEST(DiskPath, ResolvesFromTheCurrentFolderAndKeepsPathsUnderAMissingFirstFolder) {
  TempFolder folder;
  make_folder(folder.file("Packages/Xml"));
  write_file(folder.file("Packages/Xml/App.xml"), "");
  write_file(folder.file("Data"), "");  // a file where a folder is looked for
  // The checks below use EXPECT rather than ASSERT, so a failed one does not return before the
  // current folder is restored.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  EXPECT_EQ(platform::disk_path("packages\\XML\\app.xml"), "Packages/Xml/App.xml");
  EXPECT_EQ(platform::disk_path("./packages/xml/APP.XML"), "./Packages/Xml/App.xml");
  // "Packages" does exist in the current folder, but not under "missing", so nothing after the
  // missing part is matched and only the separators change.
  EXPECT_EQ(platform::disk_path("missing\\Packages\\Xml\\App.xml"), "missing/Packages/Xml/App.xml");
  // "data" matches the plain file "Data" and takes its case. Nothing can lie below a file, so
  // "Gui/x.png" stays as given.
  EXPECT_EQ(platform::disk_path("data/Gui/x.png"), "Data/Gui/x.png");
  EXPECT_EQ(platform::disk_path("/no-such-coralvane-folder/packages/x"), "/no-such-coralvane-folder/packages/x");
  std::filesystem::current_path(before);
}

TEST(DiskPath, AnExactSpellingWinsOverOtherCases) {
  TempFolder folder;
  // Three names that differ only in case can stand side by side only on a case-sensitive file
  // system, which this test relies on.
  write_file(folder.file("readme"), "");
  write_file(folder.file("README"), "");
  write_file(folder.file("ReadMe"), "");
  EXPECT_EQ(platform::disk_path(folder.file("ReadMe").c_str()), folder.file("ReadMe"));
  // No entry is spelled "rEADME", so byte order decides: "README" precedes "ReadMe" because E is
  // 0x45 and e is 0x65, and "readme" comes last because r is 0x72.
  EXPECT_EQ(platform::disk_path(folder.file("rEADME").c_str()), folder.file("README"));  // the first in byte order
}

TEST(DiskPath, AnsiNamesMeetUtf8NamesOnDisk) {
  TempFolder folder;
  write_file(folder.file(data_utf8 + ".txt"), "x");
  const std::string upper_ansi = "\xC4\xC0\xCD\xCD\xDB\xC5";  // ДАННЫЕ
  // The name differs from the disk in both encoding and case: six windows-1251 bytes must match
  // twelve UTF-8 bytes. The result is the UTF-8 name as stored, not a converted copy of the
  // request.
  EXPECT_EQ(platform::disk_path((folder.path() + "/" + upper_ansi + ".TXT").c_str()), folder.file(data_utf8 + ".txt"));
}

TEST(FileAttributes, TellFilesFoldersAndNothing) {
  TempFolder folder;
  make_folder(folder.file("sub"));
  write_file(folder.file("file.txt"), "");
  EXPECT_EQ(platform::file_attributes(folder.file("SUB").c_str()), platform::file_attribute_directory);
  EXPECT_EQ(platform::file_attributes(folder.file("File.Txt").c_str()), platform::file_attribute_normal);
  EXPECT_EQ(platform::file_attributes(folder.file("missing").c_str()), platform::invalid_file_attributes);

  // Read-only is reported in place of normal, not combined with it, and setting normal afterwards
  // clears it again.
  ASSERT_TRUE(platform::set_file_attributes(folder.file("file.txt").c_str(), platform::file_attribute_readonly));
  EXPECT_EQ(platform::file_attributes(folder.file("file.txt").c_str()), platform::file_attribute_readonly);
  ASSERT_TRUE(platform::set_file_attributes(folder.file("file.txt").c_str(), platform::file_attribute_normal));
  EXPECT_EQ(platform::file_attributes(folder.file("file.txt").c_str()), platform::file_attribute_normal);
}

TEST(Folders, AreMadeAndRemovedOneAtATime) {
  TempFolder folder;
  EXPECT_FALSE(platform::create_directory(folder.file("a/b").c_str()));  // the parent is missing
  EXPECT_TRUE(platform::create_directory(folder.file("a").c_str()));
  // The disk could hold both "a" and "A", but the lookup finds "a" first, so the call counts as
  // making an existing folder.
  EXPECT_FALSE(platform::create_directory(folder.file("A").c_str()));  // exists, in another case
  // The parent is matched as "a", so this makes "a/b". The removals below depend on it: "a" can go
  // only after "b" is gone.
  EXPECT_TRUE(platform::create_directory(folder.file("A\\b").c_str()));
  EXPECT_FALSE(platform::remove_directory(folder.file("a").c_str()));  // not empty
  EXPECT_TRUE(platform::remove_directory(folder.file("a/B").c_str()));
  EXPECT_TRUE(platform::remove_directory(folder.file("a").c_str()));
}

TEST(Folders, AWholePathIsMadeComponentByComponentUntilOneFails) {
  TempFolder folder;
  // The "." component, the doubled slash and the trailing slash add no folders of their own,
  // leaving Logs, old and 2024.
  EXPECT_TRUE(platform::create_folder_path(folder.path() + "\\Logs\\./old//2024/"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("Logs/old/2024")));
  EXPECT_TRUE(platform::create_folder_path(folder.path() + "/LOGS/Old/new"));  // the existing case is kept
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("Logs/old/new")));
  write_file(folder.file("taken"), "a file where a folder should be");
  // The walk stops at "taken", which is a file, so nothing below it is attempted.
  EXPECT_FALSE(platform::create_folder_path(folder.file("taken/below/more")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("taken/below")));

  // Folders for logs and crash texts are their owner's alone, whatever the umask.
  EXPECT_TRUE(platform::create_folder_path(folder.file("private/inner"), platform::FolderAccess::owner_only));
  // Both levels are checked because the restricted access must apply to each folder made on the
  // way, not just the last one.
  for (const char* made : {"private", "private/inner"}) {
    const auto permissions = std::filesystem::status(folder.file(made)).permissions();
    // Masking with perms::all keeps the nine access bits and drops others, such as a set-group-ID
    // bit inherited from the parent folder.
    EXPECT_EQ(permissions & std::filesystem::perms::all, std::filesystem::perms::owner_all) << made;
  }
}

TEST(Files, StreamsOpenFilesButNeverFoldersAndTheCurrentFolderIsKnown) {
  TempFolder folder;
  write_file(folder.file("Notes.txt"), "text");
  std::FILE* file = platform::open_file_stream(folder.file("NOTES.TXT").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  char bytes[8] = {};
  // Eight bytes are asked for but the file holds four, so the count shows where the data ends.
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 4u);
  std::fclose(file);
  // The C library's own fopen can open a folder for reading on Linux, so a null result with EISDIR
  // is a promise of this layer that callers may rely on.
  EXPECT_EQ(platform::open_file_stream(folder.path().c_str(), "rb"), nullptr);
  EXPECT_EQ(errno, EISDIR);

  EXPECT_EQ(platform::current_directory(), std::filesystem::current_path().string());
}

TEST(Files, DeleteAndMoveAsTheOriginalDid) {
  TempFolder folder;
  write_file(folder.file("old.log"), "old");
  write_file(folder.file("new.log"), "new");
  // A move never replaces an existing target, even one spelled in another case. Both files must
  // survive this refusal, since the next steps delete one and move the other.
  EXPECT_FALSE(platform::move_file(folder.file("new.log").c_str(), folder.file("OLD.LOG").c_str()));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(platform::delete_file(folder.file("Old.Log").c_str()));
  EXPECT_TRUE(platform::move_file(folder.file("new.log").c_str(), folder.file("old.log").c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.file("new.log")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("old.log")));
  // The trailing slash asks for a folder, so the call is refused although the file "old.log"
  // exists.
  EXPECT_FALSE(platform::delete_file(folder.file("old.log/").c_str()));
  make_folder(folder.file("sub"));
  EXPECT_FALSE(platform::delete_file(folder.file("sub").c_str()));  // never a folder
}

TEST(Handles, OpenReadWriteSeekAndCut) {
  TempFolder folder;
  const std::string name = folder.file("Data.bin");
  EXPECT_EQ(platform::create_file(name.c_str(), platform::generic_read, 0, platform::open_existing, 0),
            platform::invalid_file_handle);
  EXPECT_EQ(errno, ENOENT);

  // With open_always the missing file is created, where open_existing above failed with ENOENT.
  auto handle = platform::create_file(name.c_str(), platform::generic_read | platform::generic_write, 0,
                                      platform::open_always, platform::file_attribute_normal);
  ASSERT_NE(handle, platform::invalid_file_handle);
  std::uint32_t count = 0;
  EXPECT_TRUE(platform::write_file(handle, "abcdef", 6, count));
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(platform::get_file_size(handle), 6);
  // The new position is counted from the end: 6 - 2 = 4.
  EXPECT_EQ(platform::set_file_pointer(handle, -2, platform::file_end), 4);
  // 4 - 10 would land before the start of the file, so the move is refused with -1 and the
  // position stays at 4. The read below proves it by returning "ef".
  EXPECT_EQ(platform::set_file_pointer(handle, -10, platform::file_current), -1);
  char bytes[8] = {};
  EXPECT_TRUE(platform::read_file(handle, bytes, 8, count));
  EXPECT_EQ(std::string(bytes, count), "ef");
  EXPECT_EQ(platform::set_file_pointer(handle, 3, platform::file_begin), 3);
  // The file is cut at the current position, so the seek to 3 must come first. It shrinks the size
  // from 6 to 3.
  EXPECT_TRUE(platform::set_end_of_file(handle));
  EXPECT_EQ(platform::get_file_size(handle), 3);
  EXPECT_TRUE(platform::flush_file_buffers(handle));
  EXPECT_TRUE(platform::close_handle(handle));

  // The name matched another case; a folder is never opened as a file.
  handle = platform::create_file(folder.file("DATA.BIN").c_str(), platform::generic_read, 0, platform::open_existing, 0);
  ASSERT_NE(handle, platform::invalid_file_handle);
  platform::close_handle(handle);
  EXPECT_EQ(platform::create_file(folder.path().c_str(), platform::generic_read, 0, platform::open_existing, 0),
            platform::invalid_file_handle);
}

TEST(SystemFolders, TempAndUserData) {
  const std::string temp = platform::temp_directory();
  ASSERT_FALSE(temp.empty());
  // The closing slash lets callers append a file name directly.
  EXPECT_EQ(temp.back(), '/');

  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned. Afterwards that
  // pointer is only compared with null.
  const std::string saved_value = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(platform::special_folder_path(platform::csidl_appdata), "/srv/data");
  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME falls back to a path under HOME, so this can be checked only where
  // HOME is set.
  if (home != nullptr && *home != '\0') {
    EXPECT_EQ(platform::special_folder_path(platform::csidl_appdata), std::string(home) + "/.local/share");
  }
  EXPECT_EQ(platform::special_folder_path(0x05), "");
  // A variable that was unset is removed again rather than left as an empty string.
  if (saved != nullptr)
    ::setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

// A file held open for writing is seen held through any other handle, until
// it is closed.
TEST(HeldFiles, AHeldFileIsSeenHeldUntilItIsClosed) {
  TempFolder folder;
  const std::string path = folder.file("game.log");
  EXPECT_FALSE(platform::is_file_held(path.c_str())) << "no such file";
  const platform::FileHandle holder =
      platform::create_file(path.c_str(), platform::generic_write, platform::file_share_read, platform::create_always, 0);
  ASSERT_NE(holder, platform::invalid_file_handle);
  // Opening for writing does not hold a file; only hold_file does.
  EXPECT_FALSE(platform::is_file_held(path.c_str())) << "open, not held";
  ASSERT_TRUE(platform::hold_file(holder));
  EXPECT_TRUE(platform::is_file_held(path.c_str()));
  EXPECT_TRUE(platform::is_file_held(folder.file("GAME.LOG").c_str())) << "letter case as every lookup";
  const platform::FileHandle other =
      platform::create_file(path.c_str(), platform::generic_write, platform::file_share_read, platform::open_always, 0);
  ASSERT_NE(other, platform::invalid_file_handle);
  // The second handle opens without trouble, so a hold does not block opening. It only refuses
  // another hold.
  EXPECT_FALSE(platform::hold_file(other)) << "one holder at a time";
  platform::close_handle(other);
  platform::close_handle(holder);
  EXPECT_FALSE(platform::is_file_held(path.c_str()));
}

}  // namespace

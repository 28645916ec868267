/*
 * Checks how log records become text in a file and which file that text ends up in. Many tests
 * stack a buffer, a stream and a channel over a temporary folder, write records through them and
 * compare the whole file with the expected text. The last group calls the place-searching open
 * directly, with plain files and folders put in its way. One test uses the process-wide log
 * instead and so relies on names that were set before the first record.
 */
#include "corva/File.hpp"
#include "corva/LogChannel.hpp"
#include "corva/LogFileBuf.hpp"
#include "corva/LogStream.hpp"
#include "corva/log_file.hpp"
#include "corva/log_test_support.hpp"
#include "support/ProcessLogFolder.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

// Streams and the direct calls of open_in_places share this mode, so both groups of tests open
// their log files alike.
constexpr int log_file_mode = 18;

// A log stream over a file of its own, with a nameless channel bound to it.
struct TestLog {
  // The member order matters: the path needs the folder, the stream needs the buffer and the path,
  // and the channel needs the stream. Destruction runs in reverse, so the folder goes last.
  TempFolder folder;
  std::string path = folder.file("t.log");
  corva::LogFileBuf buffer;
  corva::LogStream stream{&buffer, path.c_str(), log_file_mode};
  corva::LogChannel channel{&stream, corva::log_channel_info, 0};

  // The label changes from call to call while the stream stays the same, so records under
  // different labels meet in one buffer.
  corva::LogRecord record(const char* label, int severity) { return channel.open_record(label, severity, 0); }
  // Flushes first, because text still held by the stream would be missing from the file that is
  // read back.
  std::string text() {
    stream.flush();
    return read_file(path);
  }
};

std::string spaces(std::size_t count) { return std::string(count, ' '); }

// Continuation lines line up under the first line's text: "[exception] error: " is 11 + 1 + 6 + 1
// = 19 characters wide.
TEST(LogFileBuf, PrefixesTheRecordAndIndentsItsContinuationLines) {
  TestLog log;
  log.record("exception", corva::log_error) << "first\nsecond\nthird" << std::endl;
  EXPECT_EQ(log.text(), "[exception] error: first\n" + spaces(19) + "second\n" + spaces(19) + "third\n");
}

// The flush falls right after a line feed while the record is still open. The next piece must
// still be indented as a continuation, by the 13 characters of "[A] warning: ", and must not get a
// second prefix.
TEST(LogFileBuf, WriteOutAfterAFinalLineFeedStartsIndented) {
  TestLog log;
  log.record("A", corva::log_warning) << "one\n" << std::flush << "two" << std::endl;
  EXPECT_EQ(log.text(), "[A] warning: one\n" + spaces(13) + "two\n");
}

// The change of label writes out what the first record left, but adds no line feed, so both stand
// on one line. Info records carry no severity word after the label.
TEST(LogFileBuf, UnendedRecordIsWrittenWhenAnotherChannelBegins) {
  TestLog log;
  log.record("A", corva::log_info) << "one";
  log.record("B", corva::log_warning) << "two" << std::endl;
  EXPECT_EQ(log.text(), "[A] one[B] warning: two\n");
}

// With the label and severity unchanged and no line ended, the second record continues the first
// and gets no prefix of its own.
TEST(LogFileBuf, UnendedRecordOfTheSameChannelJoinsTheNextOne) {
  TestLog log;
  log.record("A", corva::log_info) << "one ";
  log.record("A", corva::log_info) << "two" << std::endl;
  EXPECT_EQ(log.text(), "[A] one two\n");
}

TEST(LogFileBuf, ComposesTheRecordsOfChannels) {
  TestLog log;
  log.channel << "nameless" << std::endl;
  log.record("Main.MainMenu", corva::log_info) << "Main menu unload: " << 12 << "ms" << std::endl;
  EXPECT_EQ(log.text(), "[] nameless\n[Main.MainMenu] Main menu unload: 12ms\n");
}

// Three blocks and 17 characters cannot fit into one block, so the text goes out in several
// pieces. The prefix must appear once, with no line feed or indentation where the pieces meet.
TEST(LogFileBuf, LongRecordIsWrittenInPiecesOnOneLine) {
  TestLog log;
  const std::string long_text(3 * corva::LogFileBuf::block_size + 17, 'x');
  log.record("L", corva::log_error) << long_text << std::endl;
  EXPECT_EQ(log.text(), "[L] error: " + long_text + "\n");
}

// The name is known before the file exists: building the stream only records the path, and the
// first std::endl creates the file.
TEST(LogFileBuf, OpensItsFileAtTheFirstWriteOutAndKeepsItsFullPath) {
  TestLog log;
  EXPECT_FALSE(std::filesystem::exists(log.path));
  EXPECT_EQ(log.buffer.file_name(), log.path);
  log.channel << "x" << std::endl;
  EXPECT_TRUE(log.buffer.is_open());
  EXPECT_EQ(log.buffer.file_name(), log.path);
}

TEST(LogFileBuf, StreamWithoutFileRefusesEverything) {
  corva::LogFileBuf buffer;
  corva::LogStream stream(&buffer);
  corva::LogChannel channel(&stream, corva::log_channel_info, 0);
  channel << "dropped" << std::endl;
  EXPECT_TRUE(stream.bad());
  EXPECT_TRUE(buffer.file_name().empty());
}

// Each pass destroys its buffer before the next one starts, so every run finds a finished log.
// Three runs show that only one older log is kept: "run 3" is current, "run 2" is the previous one
// and "run 1" is gone.
TEST(LogFileBuf, SecondRunKeepsTheFirstRunsLogAsPrev) {
  TempFolder folder;
  const std::string path = folder.file("game.log");
  for (const char* run : {"run 1", "run 2", "run 3"}) {
    corva::LogFileBuf buffer;
    corva::LogStream stream(&buffer, path.c_str(), log_file_mode);
    corva::LogChannel channel(&stream, corva::log_channel_info, 0);
    channel << run << std::endl;
  }
  EXPECT_EQ(read_file(path), "[] run 3\n");
  EXPECT_EQ(read_file(folder.file("game.prev.log")), "[] run 2\n");
}

// A start that finds another program writing the log (a second start of the
// game) neither moves that log aside nor writes into it: it writes a log of
// its own, and so does the start after it.
TEST(LogFileBuf, ALogInUseIsLeftAloneAndLaterStartsWriteTheirOwn) {
  TempFolder folder;
  const std::string path = folder.file("game.log");
  // This text is a marker: if a later start moved the running log aside, game.prev.log would no
  // longer read "older".
  write_file(folder.file("game.prev.log"), "older");
  corva::LogFileBuf running_buffer;
  corva::LogStream running_stream(&running_buffer, path.c_str(), log_file_mode);
  corva::LogChannel running(&running_stream, corva::log_channel_info, 0);
  running << "running" << std::endl;
  // Both starts land in game_1.log, since the second has closed it by the time the third begins.
  // The third replaces the text there, so only "third" is left at the end.
  for (const char* start : {"second", "third"}) {
    corva::LogFileBuf buffer;
    corva::LogStream stream(&buffer, path.c_str(), log_file_mode);
    corva::LogChannel channel(&stream, corva::log_channel_info, 0);
    channel << start << std::endl;
    EXPECT_EQ(buffer.file_name(), folder.file("game_1.log"));
  }
  // The first stream must still be able to append to its own file after the other starts have come
  // and gone.
  running << "still running" << std::endl;
  EXPECT_EQ(read_file(path), "[] running\n[] still running\n");
  EXPECT_EQ(read_file(folder.file("game.prev.log")), "older");
  EXPECT_EQ(read_file(folder.file("game_1.log")), "[] third\n");
}

TEST(LogFileBuf, FourThreadsNeverInterleaveInsideARecord) {
  TestLog log;
  constexpr int threads = 4;
  constexpr int records = 300;
  std::vector<std::thread> writers;
  for (int thread = 0; thread < threads; ++thread) {
    // The loop variable is captured by value because it changes while the threads run; the log is
    // shared by reference.
    writers.emplace_back([&log, thread] {
      for (int record = 0; record < records; ++record) {
        // Every piece is written out on its own, so another thread could come
        // between them if the record did not hold the buffer.
        corva::LogRecord opened = log.channel.stream();
        for (int piece = 0; piece < 5; ++piece) opened << " t" << thread << ".r" << record << ".p" << piece << std::flush;
        opened << std::endl;
      }
    });
  }
  // All writers must have finished before the text is flushed and read, or the counts below would
  // come up short.
  for (std::thread& writer : writers) writer.join();
  std::istringstream lines(log.text());
  // The two spaces after the brackets are the prefix's own and the one that starts the first
  // piece. The back-references demand that all five pieces carry the same thread and record
  // number, so a piece from another thread breaks the match.
  const std::regex record_line(R"(\[\]  t(\d)\.r(\d+)\.p0 t\1\.r\2\.p1 t\1\.r\2\.p2 t\1\.r\2\.p3 t\1\.r\2\.p4)");
  int count[threads] = {};
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, record_line)) << line;
    ++count[std::stoi(match[1])];
  }
  // Matching lines alone would not reveal lost records, so each thread's 300 are counted as well.
  for (int thread = 0; thread < threads; ++thread) EXPECT_EQ(count[thread], records);
}

TEST(LogFile, NamesComeFromTheExecutable) {
  EXPECT_EQ(corva::make_module_file_name(), "corva_tests");
  EXPECT_EQ(corva::executable_base_name(), "corva_tests");
  // This program set both names before its first record.
  EXPECT_EQ(std::string(corva::log_file_name()), test_support::process_log_folder() + "/corva_tests.log");
  EXPECT_EQ(std::string(corva::log_settings_file_name()), test_support::process_log_folder() + "/corva_tests.log.ini");
  // The name is fixed once it is in use: a later attempt to change it is refused, and the default
  // log below still has the old one.
  EXPECT_FALSE(corva::set_log_file_name("elsewhere.log"));
  corva::info_channel << "default log" << std::endl;
  EXPECT_EQ(corva::default_log_stream()->buffer()->file_name(), corva::log_file_name());
}

// A place where nothing can be made: a folder below a plain file.
std::string impossible_folder(const TempFolder& folder) {
  write_file(folder.file("plain"), "");
  return folder.file("plain/sub");
}

TEST(OpenWithFallbacks, GoesToTheNextPlaceAndMakesTheStateFolder) {
  TempFolder folder;
  const std::string state = folder.file("state/game");
  corva::File file;
  std::string opened;
  // The first place fails because its parent is a plain file. The second does not exist either,
  // but its flag allows it to be made, along with the missing "state" level above it.
  ASSERT_TRUE(corva::open_in_places(file, "game.log", log_file_mode, {{impossible_folder(folder), false}, {state, true}},
                                    &opened));
  EXPECT_EQ(opened, state + "/game.log");
}

TEST(OpenWithFallbacks, ReadsOnlyFromTheFirstPlace) {
  TempFolder folder;
  std::filesystem::create_directories(folder.file("a"));
  std::filesystem::create_directories(folder.file("b"));
  write_file(folder.file("b/x.ini"), "settings");
  corva::File file;
  // The file exists only in the second folder, so success would mean that the search had gone past
  // the first. After the failure the file object reports mode 0.
  EXPECT_FALSE(corva::open_in_places(file, "x.ini", 1, {{folder.file("a"), false}, {folder.file("b"), false}}));
  EXPECT_EQ(file.mode(), 0);
}

TEST(OpenWithFallbacks, TakesTheNextFreeNumberInBase36) {
  TempFolder folder;
  // The log itself cannot be opened nor moved aside: it is a folder, and so
  // is a non-empty ".prev" in the way.
  std::filesystem::create_directories(folder.file("x.log"));
  std::filesystem::create_directories(folder.file("x.prev.log/keep"));
  // Folders occupy x_1.log to x_9.log, so the first free digit is the one after 9 in base 36,
  // which is "a".
  for (char digit = '1'; digit <= '9'; ++digit) std::filesystem::create_directories(folder.file(std::string("x_") + digit + ".log"));
  corva::File file;
  std::string opened;
  ASSERT_TRUE(corva::open_in_places(file, "x.log", log_file_mode, {{folder.path(), false}}, &opened));
  EXPECT_EQ(opened, folder.file("x_a.log"));
}

TEST(OpenWithFallbacks, PlacesAreOwnFolderExecutableStateAndCurrentNeverTemp) {
  TempFolder folder;
  const char* saved = std::getenv("XDG_STATE_HOME");
  // Copied because the setenv call below may invalidate the pointer that getenv returned.
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_STATE_HOME", folder.path().c_str(), 1);
  const std::vector<corva::FilePlace> places = corva::fallback_places("logs/game.log");
  // The environment is put back before the first assertion, since a failing ASSERT leaves the test
  // at once and later tests would see the changed value.
  if (saved) ::setenv("XDG_STATE_HOME", saved_value.c_str(), 1);
  else ::unsetenv("XDG_STATE_HOME");
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0].folder, "logs");
  EXPECT_EQ(places[1].folder, std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
  // The folder below the state directory takes the base name of the requested file:
  // "logs/game.log" gives "game".
  EXPECT_EQ(places[2].folder, folder.path() + "/game");
  EXPECT_TRUE(places[2].create);
  EXPECT_EQ(places[3].folder, "./");
}

}  // namespace

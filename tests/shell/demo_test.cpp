/*
 * Follows demos through their whole life: input recorded as a bit stream, the file around it, the
 * choice of a numbered file, and playback with its keys and dialogs. Recording tests send window
 * messages, run an update step and take the stream apart with ReadCommand. The central test
 * records a short session and plays it in a second application, whose journal must match the
 * first. The other playback tests set the demo fields directly and need no file. Dialogs and
 * message boxes are answered by hooks, which are global and therefore reset after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/demo_file.hpp"
#include "engine/demo_playback_keys.hpp"
#include "engine/path_utilities.hpp"
#include "platform/dialog_box.hpp"
#include "platform/window.hpp"
#include "shell/shell_test_support.hpp"

namespace shell_test {
namespace {

using namespace platform;

// One command of a recorded stream, as a reader takes it apart.
struct Command {
  // Updates since the command before, 15 at most in its 4 bits.
  int delta;
  bool mouse;
  // Has a meaning only together with the mouse flag, because mouse commands and other commands
  // number their kinds separately.
  int kind;
};

// Takes only the header off the stream. The caller has to read the payload of that kind before the
// next call, or the following header is read from the wrong bits.
Command ReadCommand(Kite::Buffer& stream) {
  Command command{};
  command.delta = stream.ReadNumBits(4, false);
  command.mouse = stream.ReadNumBits(1, false) == 1;
  command.kind = stream.ReadNumBits(command.mouse ? 1 : 5, false);
  return command;
}

// A recording application: its stream starts after the display command.
class RecordingTest : public ShellTest {
 protected:
  RecordingTest() {
    app.arguments = {{"-record", ""}};
    app.Init();
    // Works on a copy, so that reading does not move the position in the application's own buffer.
    stream = app.demoBuffer;
    const Command display = ReadCommand(stream);
    EXPECT_EQ(display.kind, Kite::DEMO_DISPLAY);
    // The payload of the display command; after it the stream stands where the commands of the
    // test will begin.
    stream.ReadNumBits(16, false);
  }

  void Pump() {
    // Starts the step from its first state, so that one call handles the messages waiting. The
    // copy then gets the longer data, and the tests read on from behind the display command.
    app.updateState = 0;
    bool updated = false;
    app.UpdateAppStep(updated);
    stream.SetData(app.demoBuffer.GetDataPtr(), app.demoBuffer.GetDataLen());
  }

  TestApp app;
  Kite::Buffer stream;
};

TEST_F(RecordingTest, SmallMovesAreRelativeAndLargeOnesAbsolute) {
  // Moves are measured from this point. The first goes by 131 - 100 = 31 and 69 - 100 = -31, which
  // fits signed 6-bit fields with their range of -32 to 31. The second goes by 163 - 131 = 32, one
  // too many, and so is written as an absolute position with 12 bits for each coordinate.
  app.demoMouseX = 100;
  app.demoMouseY = 100;
  send_message(app.mainWindow, WM_MOUSEMOVE, 0, make_lparam(131, 69));
  send_message(app.mainWindow, WM_MOUSEMOVE, 0, make_lparam(163, 69));
  Pump();
  Command move = ReadCommand(stream);
  EXPECT_TRUE(move.mouse);
  EXPECT_EQ(move.kind, Kite::DEMO_MOUSE_MOVE);
  EXPECT_EQ(stream.ReadNumBits(6, true), 31);
  EXPECT_EQ(stream.ReadNumBits(6, true), -31);
  // The first move into the window is also followed by an enter command, which must be read past
  // to reach the second move.
  EXPECT_EQ(ReadCommand(stream).kind, Kite::DEMO_MOUSE_ENTER);
  move = ReadCommand(stream);
  EXPECT_FALSE(move.mouse);
  EXPECT_EQ(move.kind, Kite::DEMO_MOUSE_ABSOLUTE);
  EXPECT_EQ(stream.ReadNumBits(12, false), 163);
  EXPECT_EQ(stream.ReadNumBits(12, false), 69);
}

TEST_F(RecordingTest, DoubleClicksOfTheRightButtonAreRecordedButNotOfTheMiddleOne) {
  // With the mouse already inside, no enter command comes before the button.
  app.mouseInWindow = true;
  send_message(app.mainWindow, WM_RBUTTONDBLCLK, 0, make_lparam(0, 0));
  send_message(app.mainWindow, WM_MBUTTONDBLCLK, 0, make_lparam(0, 0));
  Pump();
  const Command button = ReadCommand(stream);
  EXPECT_TRUE(button.mouse);
  EXPECT_EQ(button.kind, Kite::DEMO_MOUSE_BUTTON);
  EXPECT_EQ(stream.ReadNumBits(1, false), 1);
  // The signed count tells the button and the clicks: -2 is a double click of the right one.
  EXPECT_EQ(stream.ReadNumBits(3, true), -2);
  // Fewer than 8 bits can only be the padding of the last byte, as a further command would need
  // more.
  EXPECT_LT(stream.DataBitSize() - stream.ReadBitPos(), 8);  // nothing for the middle button
}

TEST_F(RecordingTest, LongGapsAreFilledWithFillers) {
  // A gap of 40 updates does not fit a 4-bit delta, so it is split into 15 + 15 + 10, with the
  // real command carrying the rest.
  app.updateCount = 40;
  app.WriteDemoCommandHeader(false, Kite::DEMO_CLOSE);
  stream.SetData(app.demoBuffer.GetDataPtr(), app.demoBuffer.GetDataLen());
  for (int filler = 0; filler < 2; ++filler) {
    const Command command = ReadCommand(stream);
    EXPECT_EQ(command.delta, 15);
    EXPECT_EQ(command.kind, Kite::DEMO_FILLER);
  }
  const Command close = ReadCommand(stream);
  EXPECT_EQ(close.delta, 10);
  EXPECT_EQ(close.kind, Kite::DEMO_CLOSE);
}

TEST(DemoFile, ReadsWhatItWritesAndRejectsWhatItCannotPlay) {
  Kite::DemoFileContents contents;
  contents.seed = 1234;
  contents.programVersion = "1.0.0.20";
  contents.markers = {{"start", 10}, {"boss", 500}};
  contents.length = 900;
  contents.commands = "\x01\x02\x03";
  const std::string bytes = Kite::WriteDemoFile(contents);

  Kite::DemoFileContents read;
  std::string error;
  ASSERT_TRUE(Kite::ReadDemoFile(bytes, "1.0.0.20", read, error)) << error;
  EXPECT_EQ(read.seed, 1234u);
  ASSERT_EQ(read.markers.size(), 2u);
  EXPECT_EQ(read.markers[1].name, "boss");
  EXPECT_EQ(read.markers[1].updateCount, 500);
  EXPECT_EQ(read.length, 900);
  EXPECT_EQ(read.commands, "\x01\x02\x03");

  EXPECT_FALSE(Kite::ReadDemoFile(bytes, "2.0", read, error));
  EXPECT_EQ(error, "This demo file appears to be for '1.0.0.20'");
  // Replaces the first four bytes, by which a demo file is recognized; the rest stays valid.
  EXPECT_FALSE(Kite::ReadDemoFile("junk" + bytes.substr(4), "1.0.0.20", read, error));
  EXPECT_EQ(error, "Invalid demo file.");
  // Cuts exactly the three command bytes off the end. A file whose header is whole but which has
  // no commands is refused too.
  EXPECT_FALSE(Kite::ReadDemoFile(bytes.substr(0, bytes.size() - 3), "1.0.0.20", read, error));  // no commands
  EXPECT_EQ(error, "Invalid demo file.");
}

TEST(DemoFile, AVersionOneFileHasNoMarkers) {
  Kite::Buffer file;
  // Built by hand, because WriteDemoFile is not used for this older layout. No marker list is
  // written, and the reader must still find the length 50 and the single command byte behind it.
  file.WriteLong(0x42BEEF78);
  file.WriteLong(1);
  file.WriteLong(7);
  file.WriteString("v");
  file.WriteLong(50);
  file.WriteByte(0xAB);
  Kite::DemoFileContents read;
  std::string error;
  ASSERT_TRUE(Kite::ReadDemoFile(std::string(reinterpret_cast<const char*>(file.GetDataPtr()), file.GetDataLen()), "v",
                                 read, error))
      << error;
  EXPECT_TRUE(read.markers.empty());
  EXPECT_EQ(read.length, 50);
  EXPECT_EQ(read.commands, "\xAB");
}

TEST(DemoFile, AVersionTextOverLongIsCutAndDoesNotMatch) {
  Kite::DemoFileContents contents;
  contents.programVersion = std::string(300, 'v');
  contents.commands = "x";
  Kite::DemoFileContents read;
  std::string error;
  // The version text survives only up to 255 characters, so even the very text that was written no
  // longer matches at 300.
  EXPECT_FALSE(Kite::ReadDemoFile(Kite::WriteDemoFile(contents), std::string(300, 'v'), read, error));
  EXPECT_EQ(error, "This demo file appears to be for '" + std::string(255, 'v') + "'");
}

class DemoFilesTest : public ShellTest {
 protected:
  // Leaves demos 1 to 4 in the user folder. Were the 9 in the other folder counted, the next
  // recording would be number 10 and the tests would notice.
  DemoFilesTest() {
    user = folder.file("data/");
    Kite::SetUserDataFolder(user);
    for (int n = 1; n <= 4; ++n) test_support::write_file(user + "kiteapp" + std::to_string(n) + ".dmo", "d");
    test_support::write_file(folder.file("kiteapp9.dmo"), "elsewhere");  // the current folder does not count
  }
  // The folder is a global setting and would otherwise reach later tests.
  ~DemoFilesTest() override { Kite::SetUserDataFolder(""); }

  std::string user;
  TestApp app;
};

TEST_F(DemoFilesTest, RecNumCountsAndWritesInTheUserFolder) {
  // The newest demo is 4, so the recording becomes 5. Three older ones, 2 to 4, stay beside it,
  // and 1 is deleted.
  app.ParseCommandLine("-recnum", "3");
  EXPECT_EQ(app.demoFileName, user + "kiteapp5.dmo");
  EXPECT_TRUE(app.recordingDemo);
  EXPECT_FALSE(std::filesystem::exists(user + "kiteapp1.dmo"));
  EXPECT_TRUE(std::filesystem::exists(user + "kiteapp2.dmo"));
  app.ParseCommandLine("-recnum", "0");  // keeps five: nothing goes
  // Still 5: choosing a name creates no file, so 4 remains the newest demo on disk.
  EXPECT_EQ(app.demoFileName, user + "kiteapp5.dmo");
  EXPECT_TRUE(std::filesystem::exists(user + "kiteapp2.dmo"));
}

TEST_F(DemoFilesTest, TheOldestDemoGoesAsALinkWithoutWhatItPointsTo) {
  const std::string target = folder.file("precious.dmo");
  test_support::write_file(target, "keep");
  // Puts a link in the place of the oldest demo, the one that the option is about to delete.
  std::filesystem::remove(user + "kiteapp1.dmo");
  std::filesystem::create_symlink(target, user + "kiteapp1.dmo");
  app.ParseCommandLine("-recnum", "3");
  EXPECT_FALSE(std::filesystem::is_symlink(user + "kiteapp1.dmo"));
  EXPECT_EQ(test_support::read_file(target), "keep");
}

TEST_F(DemoFilesTest, PlayNumCountsBackFromTheNewest) {
  // The newest counts as 1, so 2 names the one before it, kiteapp3.
  app.ParseCommandLine("-playnum", "2");
  EXPECT_EQ(app.demoFileName, user + "kiteapp3.dmo");
  EXPECT_TRUE(app.playingDemo);
  app.ParseCommandLine("-playnum", "1");
  EXPECT_EQ(app.demoFileName, user + "kiteapp4.dmo");
}

// Numbers at the ends of the int range, given or found among the demos, name
// a file without overflowing; names whose number is past the range are not
// demos of this program. A demo played by number is one of those kept, also
// where their numbers leave gaps.
TEST_F(DemoFilesTest, NumbersAtTheEndsOfTheIntRangeNameTheirDemoWithoutOverflow) {
  struct Case {
    std::vector<std::string> numbers;  // of the demos in the folder
    const char* option;
    const char* value;
    const char* expected;
  };
  // A number below 1 plays the newest. With demos 1 and 4, the second from the end is 1, since
  // files are counted and the gap is not. 99999999999 does not fit an int, so that file is passed
  // over. After 2147483647 the next recording is 2147483648, which needs a type wider than int.
  const Case cases[] = {
      {{"1", "4"}, "-playnum", "-2147483648", "kiteapp4.dmo"},
      {{"1", "4"}, "-playnum", "2", "kiteapp1.dmo"},
      {{"4", "99999999999"}, "-playnum", "1", "kiteapp4.dmo"},
      {{"-2147483648", "0"}, "-playnum", "2", "kiteapp-2147483648.dmo"},
      {{"4", "2147483647"}, "-recnum", "10", "kiteapp2147483648.dmo"},
      {{"4"}, "-recnum", "-2147483648", "kiteapp5.dmo"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, because demos left by the one before would shift the
    // count.
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    for (const std::string& number : c.numbers) test_support::write_file(user + "kiteapp" + number + ".dmo", "d");
    app.ParseCommandLine(c.option, c.value);
    EXPECT_EQ(app.demoFileName, user + c.expected) << c.option << " " << c.value;
  }
}

// Asked further back than demos are kept, the start says how many there are
// (and none is played); a demo file named afterwards is played instead.
TEST_F(DemoFilesTest, PlayNumPastTheDemosKeptSaysHowManyAreKept) {
  const struct {
    std::vector<std::string> numbers;
    // Kept as text, because the message repeats the option as it was typed, even where the number
    // does not fit an int.
    const char* value;
    std::string told;
  } cases[] = {
      {{"1", "2", "3", "4"}, "5",
       "Demo file not found: -playnum=5 asks for more than the 4 numbered demos kept in " + user +
           " (kiteapp1.dmo to kiteapp4.dmo); -playnum=1 plays the newest."},
      {{"7"}, "99999999999",
       "Demo file not found: -playnum=99999999999 asks for more than the one numbered demo kept in " + user +
           " (kiteapp7.dmo); -playnum=1 plays the newest."},
      {{}, "1",
       "Demo file not found: -playnum=1 plays a numbered demo (kiteappN.dmo), and none is kept in " + user +
           ". Record one with -recnum=N."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    for (const std::string& number : c.numbers) test_support::write_file(user + "kiteapp" + number + ".dmo", "d");
    app.ParseCommandLine("-playnum", c.value);
    // Parsing the option only notes that a demo was asked for. The failure comes out when the demo
    // is opened.
    EXPECT_TRUE(app.playingDemo);
    std::string error;
    EXPECT_FALSE(app.OpenDemoForPlayback(error));
    EXPECT_EQ(error, c.told);
  }
  app.ParseCommandLine("-demofile", "x.dmo");
  std::string error;
  // The error now names the file, which shows that the complaint about the number was dropped
  // along with it.
  EXPECT_FALSE(app.OpenDemoForPlayback(error));
  EXPECT_EQ(error, "Demo file not found: " + user + "x.dmo");
}

TEST_F(DemoFilesTest, ADemoFileNameIsTakenInTheUserFolderUnlessItIsRooted) {
  app.ParseCommandLine("-demofile", "x.dmo");
  EXPECT_EQ(app.demoFileName, user + "x.dmo");
  app.ParseCommandLine("-demofile", "d:\\x.dmo");
  // A drive letter counts as a root on whatever platform the test runs, just as a leading slash
  // does.
  EXPECT_EQ(app.demoFileName, "d:\\x.dmo");
  app.ParseCommandLine("-demofile", "/tmp/x.dmo");
  EXPECT_EQ(app.demoFileName, "/tmp/x.dmo");
}

TEST_F(ShellTest, AMissingDemoEndsTheRunWithAnError) {
  TestApp app;
  app.arguments = {{"-play", ""}, {"-demofile", folder.file("absent.dmo")}};
  // The start ends the process, so it runs in a child. The hook prints the box to stderr because
  // that is the output EXPECT_EXIT matches its pattern against.
  EXPECT_EXIT(
      {
        platform::set_message_box_hook([](void*, const char* text, const char*, unsigned) {
          std::fprintf(stderr, "%s\n", text);
          return 1;
        });
        app.Init();
      },
      testing::ExitedWithCode(Kite::KiteAppBase::demoNotPlayableExitCode), "Demo file not found: ");
}

// An application that, while it updates, asks the machine for a setting and
// for the clipboard, as a game would.
class GameLikeApp : public TestApp {
 public:
  void UpdateFrames() override {
    // The base class goes first, so its journal line for this update stands before the lines added
    // here.
    TestApp::UpdateFrames();
    if (updateCount == 5) {
      // A read that fails would leave -1 and show up in the journal.
      int volume = -1;
      RegistryReadInteger("Volume", volume);
      widgets().journal.push_back("volume " + std::to_string(volume));
    }
    if (updateCount == 7) widgets().journal.push_back("clipboard " + GetClipboard());
  }
};

// Lines of a journal, with repeated moves to the same place counted once.
std::vector<std::string> Compact(const std::vector<std::string>& journal) {
  // Compares with the last line kept: two equal move lines in a row become one, while two equal
  // update lines both stay.
  std::vector<std::string> lines;
  for (const std::string& line : journal)
    if (lines.empty() || line != lines.back() || line.rfind("move", 0) != 0) lines.push_back(line);
  return lines;
}

TEST_F(ShellTest, APlayedDemoRepeatsTheRecordedUpdatesAndInput) {
  const std::string demo = folder.file("round.dmo");
  std::vector<std::string> recorded;
  {
    // The block ends the recording application before the file is looked for and played.
    GameLikeApp app;
    app.registryKey = "Corvalen\\Demo";
    // Must be the same in both runs, as a demo made by another version is refused.
    app.productVersion = "1.0.0.20";
    app.RegistryWriteInteger("Volume", 42);
    app.arguments = {{"-record", ""}, {"-demofile", demo}};
    app.Init();
    app.StartLoadingThread();
    app.WaitForLoadingThread();
    app.CopyToClipboard("copied");
    // From here on each advance of 10 ms gives one update, so the 12 steps end at updateCount 12.
    app.ResetFrameClock();
    for (int step = 0; step < 12; ++step) {
      // The mouse moves 20 pixels a step, so each step brings a new position; clicks and keys are
      // mixed in at fixed steps.
      send_message(app.mainWindow, WM_MOUSEMOVE, 0, make_lparam(10 + 20 * step, 5));
      if (step == 3) send_message(app.mainWindow, WM_LBUTTONDOWN, 0, make_lparam(10 + 20 * step, 5));
      if (step == 4) send_message(app.mainWindow, WM_LBUTTONUP, 0, make_lparam(10 + 20 * step, 5));
      if (step == 6) send_message(app.mainWindow, WM_KEYDOWN, 'Q', 0);
      if (step == 6) send_message(app.mainWindow, WM_CHAR, 0x416, 0);
      clock.advance_ms(10);
      Drain(app);
    }
    recorded = Compact(app.widgets().journal);
    EXPECT_EQ(app.updateCount, 12);
  }
  ASSERT_TRUE(std::filesystem::exists(demo));

  GameLikeApp app;
  app.registryKey = "Corvalen\\Demo";
  app.productVersion = "1.0.0.20";
  app.RegistryWriteInteger("Volume", 7);  // the machine has changed since
  app.arguments = {{"-play", ""}, {"-demofile", demo}};
  app.Init();
  app.StartLoadingThread();
  app.WaitForLoadingThread();
  app.ResetFrameClock();
  for (int step = 0; step < 12; ++step) {
    // Only the clock is moved. No message is sent, so the input seen in this run has to come from
    // the demo.
    clock.advance_ms(10);
    Drain(app);
  }
  // Equal journals mean that input, the setting and the clipboard came back in the same order
  // between the same updates. The lines looked up next make sure that the recording was not equal
  // merely by being empty of them.
  EXPECT_EQ(Compact(app.widgets().journal), recorded);
  for (const char* line : {"volume 42", "clipboard copied", "press 1", "release 1", "key down 81", "char 1046"})
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), line), recorded.end()) << line;
  // Marks where the demo's share of the journal ends; the lines added after it may only be
  // updates.
  const std::size_t played = app.widgets().journal.size();
  for (int step = 0; step < 5; ++step) {  // a demo that runs out keeps running, without input
    clock.advance_ms(10);
    Drain(app);
  }
  EXPECT_EQ(app.updateCount, 17);
  for (std::size_t i = played; i < app.widgets().journal.size(); ++i)
    EXPECT_EQ(app.widgets().journal[i].rfind("update", 0), 0u) << app.widgets().journal[i];
}

class PlaybackTest : public ShellTest {
 protected:
  // Sets playback up by hand. At 100 updates a second the length of 100000 is 1000 seconds.
  PlaybackTest() {
    app.playingDemo = true;
    app.demoLength = 100000;
    app.registryKey = "Corvalen\\Playback";
  }
  TestApp app;
};

TEST_F(PlaybackTest, KeysSetTheSpeedAndTheJumps) {
  const struct {
    // The cases build on each other in one application: the speed set by '-' stays for the digits
    // after it. '0' jumps to the end, '4' to 12000 updates before it, which is two minutes, and
    // '9' to 500 before it, five seconds.
    char key;
    double multiplier;
    int target;
  } cases[] = {{'+', 1.5, 0}, {'=', 1.0, 0}, {'-', 1.0 / 1.5, 0}, {'0', 1.0 / 1.5, 100000},
               {'4', 1.0 / 1.5, 88000}, {'9', 1.0 / 1.5, 99500}};
  for (const auto& c : cases) {
    Kite::HandleDemoPlaybackKey(app, c.key);
    EXPECT_DOUBLE_EQ(app.updateMultiplier, c.multiplier) << c.key;
    EXPECT_EQ(app.demoJumpTarget, c.target) << c.key;
  }
  Kite::HandleDemoPlaybackKey(app, 'N');
  // One update past the current 0, after which the step flag applies.
  EXPECT_EQ(app.demoJumpTarget, 1);
  EXPECT_TRUE(app.demoStepOnce);
  Kite::HandleDemoPlaybackKey(app, 'p');
  EXPECT_TRUE(app.paused);
  Kite::HandleDemoPlaybackKey(app, 'M');
  EXPECT_TRUE(app.demoFastForward);
}

TEST_F(PlaybackTest, TheSoundKeySilencesAndGivesBack) {
  app.musicVolume = 0.6;
  app.sfxVolume = 0.3;
  Kite::ToggleDemoSound(app);
  EXPECT_EQ(app.GetMusicVolume(), 0.0);
  EXPECT_EQ(app.GetSfxVolume(), 0.0);
  Kite::ToggleDemoSound(app);
  // The two volumes differ, so a toggle that gave back full sound or mixed them up would fail
  // here.
  EXPECT_EQ(app.GetMusicVolume(), 0.6);
  EXPECT_EQ(app.GetSfxVolume(), 0.3);
}

TEST_F(PlaybackTest, TheJumpDialogCountsBackFromTheEndAndRemembersTheText) {
  std::vector<std::string> shown;
  platform::set_dialog_box_hook([&](platform::DialogBoxRequest& request) {
    shown.push_back(request.caption + ": " + request.text);
    request.text = "1:30";
    return true;
  });
  Kite::ShowDemoJumpDialog(app);
  // 1:30 is 90 seconds and one second is added, so the jump goes 91 * 100 = 9100 updates back from
  // 100000.
  EXPECT_EQ(app.demoJumpTarget, 90900);
  Kite::ShowDemoJumpDialog(app);
  EXPECT_EQ(shown, (std::vector<std::string>{"Jump To Time: ", "Jump To Time: 1:30"}));
  // The hook refers to a local variable of this test and must not stay set after it.
  platform::set_dialog_box_hook(nullptr);
}

// A demo's length and marks and the typed time are any int: the jump
// targets worked out from them once overflowed.
TEST_F(PlaybackTest, FarLengthsMarksAndTimesGiveTargetsHeldAtTheIntRange) {
  // Going back 12000 updates from here would leave the int range, so the target is held at its
  // lower end.
  app.demoLength = INT32_MIN + 5;
  Kite::HandleDemoPlaybackKey(app, '4');
  EXPECT_EQ(app.demoJumpTarget, INT32_MIN);
  const struct {
    std::int32_t length;
    const char* typed;
    // The first two targets lie beyond the range and are held at its ends; a negative time counts
    // forward from the end of the demo. The last one is one hour and one second back, at -260100,
    // and is kept as it is because it fits.
    std::int32_t target;
  } cases[] = {{INT32_MIN + 5, "99999999999999999999", INT32_MIN},
               {INT32_MAX, "-99999999999:-99999999999:-9", INT32_MAX},
               {100000, "1:0:0", 100000 - 3601 * 100}};
  for (const auto& c : cases) {
    app.demoLength = c.length;
    platform::set_dialog_box_hook([&](platform::DialogBoxRequest& request) {
      request.text = c.typed;
      return true;
    });
    Kite::ShowDemoJumpDialog(app);
    EXPECT_EQ(app.demoJumpTarget, c.target) << c.typed;
  }
  // The mark lies 4294967295 updates past the end, more than an int holds. Divided by 100 that is
  // 42949672 seconds, or 11930 hours, 27 minutes and 52 seconds, with a minus sign on each part.
  app.demoLength = INT32_MIN;
  app.demoMarkers = {{"far", INT32_MAX}};
  std::vector<std::string> items;
  platform::set_dialog_box_hook([&](platform::DialogBoxRequest& request) {
    items = request.items;
    // Answers as a cancelled dialog, since only the list matters here.
    return false;
  });
  Kite::ShowDemoMarkerList(app);
  EXPECT_EQ(items, std::vector<std::string>{"far (-11930:-27:-52)"});
  platform::set_dialog_box_hook(nullptr);
}

TEST_F(PlaybackTest, TheMarkerListOffersOnlyMarkersStillAhead) {
  app.demoMarkers = {{"past", 5}, {"ahead", 99000}};
  app.updateCount = 10;
  std::vector<std::string> items;
  platform::set_dialog_box_hook([&](platform::DialogBoxRequest& request) {
    items = request.items;
    // The index refers to the list shown and not to the markers: entry 0 is "ahead", so the jump
    // must go to 99000 and not to 5. The time shown is what remains to the end, (100000 - 99000) /
    // 100 = 10 seconds.
    request.chosen = 0;
    return true;
  });
  Kite::ShowDemoMarkerList(app);
  EXPECT_EQ(items, std::vector<std::string>{"ahead (00:00:10)"});
  EXPECT_EQ(app.demoJumpTarget, 99000);
  platform::set_dialog_box_hook(nullptr);
}

}  // namespace
}  // namespace shell_test

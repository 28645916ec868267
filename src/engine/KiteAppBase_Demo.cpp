// Demo recording and playback: the command stream, the recording of every
// input message and machine-dependent result, the playback dispatch, the demo
// file and the command line that chooses the mode (and refuses what it does
// not take).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "corva/string_conversions.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/RandomGenerator.hpp"
#include "engine/pak_file.hpp"
#include "engine/WidgetManager.hpp"
#include "engine/demo_file.hpp"
#include "engine/path_utilities.hpp"
#include "engine/string_utilities.hpp"
#include "platform/file_system.hpp"
#include "platform/process.hpp"
#include "platform/replace_file.hpp"
#include "platform/system_message_box.hpp"

namespace Kite {

using namespace platform;

namespace {

// Every command takes at least this many bits; fewer left are the padding
// of the stream's last byte, not a command.
constexpr int smallestCommandBits = 10;
// A demo file is read whole; a larger one is not a demo.
constexpr long maxDemoFileSize = 128L << 20;
// Used by -recnum when its value is missing, not a number or below 1.
constexpr int defaultRecordedDemos = 5;

// Returns false for a file that cannot be opened or is larger than the limit; exactly 128 MB still
// passes.
bool ReadWholeFile(const std::string& name, std::string& bytes) {
  std::FILE* file = std::fopen(disk_path(name.c_str()).c_str(), "rb");
  if (file == nullptr) return false;
  char chunk[65536];
  std::size_t read = 0;
  bytes.clear();
  // The size is tested between chunks, so an oversized file is given up after at most one chunk
  // past the limit and is not read to its end.
  while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() <= maxDemoFileSize)
    bytes.append(chunk, read);
  std::fclose(file);
  return bytes.size() <= maxDemoFileSize;
}

// The mouse code of a button message, 0 for one that records nothing.
int RecordedButton(std::uint32_t message, bool& down) {
  down = true;
  switch (message) {
    case WM_LBUTTONDOWN: return ClickLeft;
    case WM_LBUTTONDBLCLK: return ClickLeftDouble;
    case WM_RBUTTONDOWN: return ClickRight;
    case WM_RBUTTONDBLCLK: return ClickRightDouble;
    case WM_MBUTTONDOWN: return ClickMiddle;
    default: break;
  }
  // Reaching this point means the message is no recorded press, so the second switch looks for
  // releases. A middle double click is in neither and gives 0.
  down = false;
  switch (message) {
    case WM_LBUTTONUP: return ClickLeft;
    case WM_RBUTTONUP: return ClickRight;
    case WM_MBUTTONUP: return ClickMiddle;
    default: return 0;
  }
}

// The window message of a played button command: the one RecordedButton
// took it from.
std::uint32_t ButtonMessage(int button, bool down) {
  // Double clicks were recorded from a press, so their message does not depend on down.
  switch (button) {
    case ClickLeft: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case ClickLeftDouble: return WM_LBUTTONDBLCLK;
    case ClickRight: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case ClickRightDouble: return WM_RBUTTONDBLCLK;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
}

// One axis of the window point that the widget manager maps onto the played
// position (the map's inverse, rounding included).
int WindowCoordinate(int position, int sourceStart, int sourceLength, int destStart, int destLength) {
  const auto remap = [&](int p) { return (p - sourceStart) * destLength / sourceLength + destStart; };
  // The map divides integers and drops the remainder, so the guess can be one off and its
  // neighbours are tried. With a source length of 1000, a destination length of 800 and both
  // starts 0, position 3 gives guess 3, which maps to 2; 4 maps to 3 and is returned.
  const int guess = sourceStart + static_cast<int>(std::floor(static_cast<double>(position - destStart) *
                                                              sourceLength / destLength));
  for (int p = guess - 1; p <= guess + 1; ++p)
    if (remap(p) == position) return p;
  // When the map enlarges, some positions have no exact source point. From length 400 to 800,
  // position 5 is hit by none of 1, 2 and 3, so the guess 2 stands.
  return guess;
}

// The key message's flags as the window sets them: a repeat count of 1, the
// key's previous state, and for a release the transition bit.
LPARAM KeyFlags(bool wasDown, bool release) {
  constexpr std::uint32_t previouslyDown = 1u << 30;
  constexpr std::uint32_t released = 1u << 31;
  // A repeated press gives 0x40000001 and a release 0xC0000001.
  return static_cast<LPARAM>(1u | (wasDown || release ? previouslyDown : 0u) | (release ? released : 0u));
}

}  // namespace

// ---- The command stream ------------------------------------------------------

void KiteAppBase::WriteDemoDelta() {
  // The time of a command is stored as the updates since the previous one, in 4 bits. Longer gaps
  // are bridged with filler commands of 15 updates: a gap of 40 becomes two fillers and then a
  // delta of 10.
  int delta = updateCount - nextCommandUpdate;
  while (delta > 15) {
    demoBuffer.WriteNumBits(15, 4);
    nextCommandUpdate += 15;
    demoBuffer.WriteNumBits(0, 1);
    demoBuffer.WriteNumBits(DEMO_FILLER, 5);
    ++commandCount;
    delta = updateCount - nextCommandUpdate;
  }
  demoBuffer.WriteNumBits(static_cast<std::uint32_t>(delta), 4);
  // The reader adds up the same deltas in ReadDemoHeader, so this has to end exactly on the update
  // of the command being written.
  nextCommandUpdate = updateCount;
  ++commandCount;
}

// The layout is 4 bits of delta, 1 bit for mouse, then the kind in 1 bit for mouse commands and 5
// bits for others. ReadDemoHeader must read the same widths in the same order, and the caller
// writes the operands straight after.
void KiteAppBase::WriteDemoCommandHeader(bool mouse, int kind) {
  WriteDemoDelta();
  demoBuffer.WriteNumBits(mouse ? 1 : 0, 1);
  demoBuffer.WriteNumBits(static_cast<std::uint32_t>(kind), mouse ? 1 : 5);
}

bool KiteAppBase::ReadDemoHeader() {
  // A header is read from the stream once. While its command waits for its update, further calls
  // just compare the counts; reading again would take operands for a header.
  if (needHeader) {
    commandBitPosition = demoBuffer.ReadBitPos();
    nextCommandUpdate += demoBuffer.ReadNumBits(4, false);
    commandIsMouse = demoBuffer.ReadNumBits(1, false) == 1;
    commandKind = demoBuffer.ReadNumBits(commandIsMouse ? 1 : 5, false);
    needHeader = false;
    ++commandCount;
  }
  return updateCount == nextCommandUpdate;
}

bool KiteAppBase::DemoStreamAtEnd() const {
  // A loaded stream consists of whole bytes, so its padding is at most 7 bits, below the 10 of the
  // shortest command.
  return demoBuffer.DataBitSize() - demoBuffer.ReadBitPos() < smallestCommandBits;
}

bool KiteAppBase::DemoCommandDue() {
  // The end is tested only while no header is pending. Once it is read, the rest can be shorter
  // than a whole command: a mouse button has just 4 operand bits left, and testing then would lose
  // it.
  if (needHeader && DemoStreamAtEnd()) return false;
  return ReadDemoHeader();
}

bool KiteAppBase::TakeDemoResult(int kind) {
  if (needHeader && DemoStreamAtEnd()) return false;
  // Called to load the header; its answer about the update is not used, since the match below goes
  // by kind.
  ReadDemoHeader();
  // A command of another kind is out of step with this operation: it stays.
  if (!PendingDemoCommandIs(false, kind)) return false;
  TakeDemoCommand();
  return true;
}

void KiteAppBase::SkipDemoBytes(std::uint32_t count) {
  // The skip counts whole bytes that remain, so a length larger than the rest of the stream stops
  // near its end.
  const int left = (demoBuffer.DataBitSize() - demoBuffer.ReadBitPos()) / 8;
  demoBuffer.SeekReadBit(demoBuffer.ReadBitPos() + 8 * static_cast<int>(std::min<std::uint32_t>(count, left)));
}

void KiteAppBase::ReadDemoBytesInto(Buffer& buffer) {
  const auto length = static_cast<std::uint32_t>(demoBuffer.ReadNumBits(32, false));
  const int left = (demoBuffer.DataBitSize() - demoBuffer.ReadBitPos()) / 8;
  buffer.Clear();
  // The stored length comes from the demo file, so the loop is limited by the bytes that remain. A
  // cut stream gives a shorter buffer.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(length, left); ++i) buffer.WriteByte(demoBuffer.ReadByte());
}

void KiteAppBase::WriteDemoBytes(const Buffer& buffer) {
  demoBuffer.WriteNumBits(static_cast<std::uint32_t>(buffer.GetDataLen()), 32);
  demoBuffer.WriteBytes(buffer.GetDataPtr(), buffer.GetDataLen());
}

void KiteAppBase::RecordDemoCommand(bool mouse, int kind) {
  if (RecordingInput()) WriteDemoCommandHeader(mouse, kind);
}

// ---- Recording ---------------------------------------------------------------------

void KiteAppBase::RecordInputMessage(const DeferredMessage& entry) {
  if (!RecordingInput()) return;
  const std::uint32_t message = entry.message;
  // The range covers moves and the left, right and middle buttons. The wheel message lies just
  // past it and is handled in the switch below.
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
    RecordMouseMessage(entry);
    return;
  }
  switch (message) {
    case WM_ACTIVATEAPP:
      if (entry.window != mainWindow) return;
      WriteDemoCommandHeader(false, DEMO_ACTIVATE);
      demoBuffer.WriteNumBits(entry.wparam != 0 ? 1 : 0, 1);
      return;
    case WM_SIZE:
      if (entry.window != mainWindow) return;
      WriteDemoCommandHeader(false, DEMO_MINIMIZE);
      demoBuffer.WriteBoolean(entry.wparam == SIZE_MINIMIZED);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // System keys are recorded as plain key commands, so playback passes them on as WM_KEYDOWN
      // and WM_KEYUP.
      WriteDemoCommandHeader(false, message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? DEMO_KEY_DOWN : DEMO_KEY_UP);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(entry.wparam & 0xFF), 8);
      return;
    case WM_CHAR:
      WriteDemoCommandHeader(false, DEMO_CHARACTER);
      // This bit says that the character takes 16 bits. Playback also accepts 0, followed by 8
      // bits.
      demoBuffer.WriteNumBits(1, 1);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(entry.wparam & 0xFFFF), 16);
      return;
    case WM_CLOSE:
      if (entry.window == mainWindow || entry.window == invisibleWindow) WriteDemoCommandHeader(false, DEMO_CLOSE);
      return;
    case WM_MOUSEWHEEL:
      WriteDemoCommandHeader(false, DEMO_MOUSE_WHEEL);
      // The wheel is stored in whole notches as a signed byte. A turn of -240 becomes -2, written
      // as 0xFE and read back with its sign.
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(signed_high_word(entry.wparam) / WHEEL_DELTA) & 0xFF, 8);
      return;
    default: return;
  }
}

void KiteAppBase::RecordMouseMessage(const DeferredMessage& entry) {
  // Positions are recorded as the widgets see them.
  int x = signed_low_word(static_cast<std::uintptr_t>(entry.lparam));
  int y = signed_high_word(static_cast<std::uintptr_t>(entry.lparam));
  // Mapped before the difference is taken, because demoMouseX and demoMouseY hold mapped
  // positions.
  widgetManager->RemapMouse(x, y);
  const int dx = x - demoMouseX;
  const int dy = y - demoMouseY;
  // A move to where the pointer already is still reaches the layers that
  // take window messages, so it is kept as a move of nothing.
  if (dx != 0 || dy != 0 || entry.message == WM_MOUSEMOVE) {
    // Six signed bits hold -32 to 31. A dx of -5 is written as 59 and reads back as -5, while a dx
    // of 40 needs the absolute form.
    if (std::abs(dx) <= 31 && std::abs(dy) <= 31) {
      WriteDemoCommandHeader(true, DEMO_MOUSE_MOVE);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(dx) & 0x3F, 6);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(dy) & 0x3F, 6);
    } else {
      WriteDemoCommandHeader(false, DEMO_MOUSE_ABSOLUTE);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(x) & 0xFFF, 12);
      demoBuffer.WriteNumBits(static_cast<std::uint32_t>(y) & 0xFFF, 12);
    }
    // The next difference is taken from here, just as playback adds its differences to the same
    // two fields.
    demoMouseX = x;
    demoMouseY = y;
  }
  bool down = false;
  const int button = RecordedButton(entry.message, down);
  if (button == 0) return;
  // A button command carries no position. The move written above, if the pointer had changed
  // place, must therefore come first in the stream.
  WriteDemoCommandHeader(true, DEMO_MOUSE_BUTTON);
  demoBuffer.WriteNumBits(down ? 1 : 0, 1);
  demoBuffer.WriteNumBits(static_cast<std::uint32_t>(button) & 0x7, 3);
}

// ---- Playback ----------------------------------------------------------------------

void KiteAppBase::ProcessDemoCommands() {
  if (!playingDemo) return;
  // Several commands can belong to one update, with a delta of 0 between them, so the loop runs
  // until the next one is due later or the stream ends. Shutdown is tested before each command, so
  // the ones behind it are not applied.
  while (!shutdownRequested && DemoCommandDue()) {
    TakeDemoCommand();
    ApplyDemoCommand();
  }
}

// The widgets take the mapped position, but this receiver gets a window message, so the position
// is turned back into window coordinates first.
void KiteAppBase::PassDemoMouseToLogic(std::uint32_t message, WPARAM wparam) {
  const Rect& source = widgetManager->mouseSourceRect;
  const Rect& dest = widgetManager->mouseDestRect;
  int x = demoMouseX;
  int y = demoMouseY;
  // WindowCoordinate divides by both lengths, so with an empty rectangle the position is passed on
  // unmapped.
  if (source.width != 0 && source.height != 0 && dest.width != 0 && dest.height != 0) {
    x = WindowCoordinate(x, source.x, source.width, dest.x, dest.width);
    y = WindowCoordinate(y, source.y, source.height, dest.y, dest.height);
  }
  OnDemoInput(message, wparam, make_lparam(x, y));
}

// Reads the operands of the command whose header was just taken. Widths, signs and order must
// match the recording side exactly, since one bit too many or too few shifts all that follows.
void KiteAppBase::ApplyDemoCommand() {
  if (commandIsMouse) {
    if (commandKind == DEMO_MOUSE_MOVE) {
      // These two fields also drive the software cursor: the cursor thread reads them in place of
      // the real mouse during playback.
      demoMouseX += demoBuffer.ReadNumBits(6, true);
      demoMouseY += demoBuffer.ReadNumBits(6, true);
      widgetManager->MouseMove(demoMouseX, demoMouseY);
      PassDemoMouseToLogic(WM_MOUSEMOVE);
    } else {
      const bool down = demoBuffer.ReadNumBits(1, false) == 1;
      // Read with its sign, because the recorder kept just the low three bits of the button code.
      const int button = demoBuffer.ReadNumBits(3, true);
      if (down)
        widgetManager->MouseDown(demoMouseX, demoMouseY, button);
      else
        widgetManager->MouseUp(demoMouseX, demoMouseY, button);
      PassDemoMouseToLogic(ButtonMessage(button, down));
    }
    return;
  }
  switch (commandKind) {
    case DEMO_MOUSE_ABSOLUTE:
      demoMouseX = demoBuffer.ReadNumBits(12, false);
      demoMouseY = demoBuffer.ReadNumBits(12, false);
      widgetManager->MouseMove(demoMouseX, demoMouseY);
      PassDemoMouseToLogic(WM_MOUSEMOVE);
      break;
    case DEMO_ACTIVATE:
      active = demoBuffer.ReadNumBits(1, false) == 1;
      ApplyActivation();
      break;
    case DEMO_MINIMIZE: {
      const bool nowMinimized = demoBuffer.ReadBoolean();
      if (!shutdownRequested) SetMinimized(nowMinimized);
      UpdateFocus();
      break;
    }
    case DEMO_KEY_DOWN: {
      const int key = demoBuffer.ReadNumBits(8, false);
      // Asked before KeyDown changes the key's state; afterwards a first press would look like a
      // repeat.
      const bool wasDown = widgetManager->IsKeyDown(key);
      widgetManager->KeyDown(key);
      OnDemoInput(WM_KEYDOWN, static_cast<WPARAM>(key), KeyFlags(wasDown, false));
      break;
    }
    case DEMO_KEY_UP: {
      const int key = demoBuffer.ReadNumBits(8, false);
      widgetManager->KeyUp(key);
      OnDemoInput(WM_KEYUP, static_cast<WPARAM>(key), KeyFlags(true, true));
      break;
    }
    case DEMO_CHARACTER: {
      const bool wide = demoBuffer.ReadNumBits(1, false) == 1;
      const auto character = static_cast<std::uint16_t>(demoBuffer.ReadNumBits(wide ? 16 : 8, false));
      widgetManager->KeyChar(static_cast<wchar_t>(character));
      OnDemoInput(WM_CHAR, character, KeyFlags(false, false));
      break;
    }
    case DEMO_CLOSE: RequestShutdown(); break;
    case DEMO_MOUSE_ENTER:
      mouseInWindow = true;
      ApplyCursor();
      break;
    case DEMO_MOUSE_EXIT:
      widgetManager->MouseExit();
      mouseInWindow = false;
      ApplyCursor();
      break;
    case DEMO_LOADING_DONE: demoLoadingDone = true; break;
    case DEMO_MOUSE_WHEEL: {
      const int delta = demoBuffer.ReadNumBits(8, true);
      widgetManager->MouseWheel(delta);
      // The notches go back into the high word as the window message has them: -2 becomes -240,
      // stored as 0xFF10 in the upper 16 bits.
      PassDemoMouseToLogic(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<std::uint16_t>(delta * WHEEL_DELTA)) << 16);
      break;
    }
    case DEMO_DISPLAY:
      windowed = demoBuffer.ReadByte() != 0;
      refreshRate = demoBuffer.ReadByte();
      break;
    default: break;
  }
}

// Takes the display settings outside the normal dispatch, if they are the pending command.
// Otherwise the current settings stay.
void KiteAppBase::ReadDemoDisplayCommand() {
  if (!TakeDemoResult(DEMO_DISPLAY)) return;
  windowed = demoBuffer.ReadByte() != 0;
  refreshRate = demoBuffer.ReadByte();
}

// ---- Machine-dependent results -------------------------------------------------------

void KiteAppBase::PassBufferThroughDemo(Buffer& buffer) {
  if (playingDemo) {
    if (!closedByWindow && TakeDemoResult(DEMO_SYNC_BUFFER)) ReadDemoBytesInto(buffer);
  } else if (recordingDemo) {
    WriteDemoCommandHeader(false, DEMO_SYNC_BUFFER);
    WriteDemoBytes(buffer);
  }
}

void KiteAppBase::DemoSyncString(std::string& text) {
  Buffer buffer;
  buffer.WriteString(text);
  PassBufferThroughDemo(buffer);
  // Reading must start at the front, whether the buffer still holds the local text or was refilled
  // from the demo.
  buffer.SeekFront();
  text = buffer.ReadString();
}

// In playback the contents come from the demo and the disk is not touched, unless noDemo is set,
// which also keeps the read out of a recording. A false result leaves the buffer as it was; an
// empty file is a success with no data.
bool KiteAppBase::ReadBufferFromFile(const std::string& fileName, Buffer* buffer, bool noDemo) {
  if (playingDemo && !noDemo) {
    // A missing command counts as a failed read. The bit after it tells whether the file could be
    // opened during the recording.
    if (closedByWindow || !TakeDemoResult(DEMO_FILE_READ)) return false;
    if (demoBuffer.ReadNumBits(1, false) == 0) return false;
    ReadDemoBytesInto(*buffer);
    return true;
  }
  const bool record = recordingDemo && !noDemo;
  PakFileHandle* file = PakFOpen(fileName.c_str(), "rb");
  if (file == nullptr) {
    if (record) {
      WriteDemoCommandHeader(false, DEMO_FILE_READ);
      // The failure is recorded too, so that playback takes the same path even where the file
      // exists.
      demoBuffer.WriteNumBits(0, 1);
    }
    return false;
  }
  PakFSeek(file, 0, 2);
  // The length is the position after seeking to the end; a negative answer is treated as an empty
  // file.
  const std::int32_t length = std::max<std::int32_t>(PakFTell(file), 0);
  PakFSeek(file, 0, 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  const int read = length > 0 ? PakFRead(bytes.data(), 1, length, file) : 0;
  PakFClose(file);
  buffer->Clear();
  buffer->SetData(bytes.data(), read);
  if (record) {
    WriteDemoCommandHeader(false, DEMO_FILE_READ);
    demoBuffer.WriteNumBits(1, 1);
    WriteDemoBytes(*buffer);
  }
  return true;
}

// ---- The demo file ------------------------------------------------------------------

bool KiteAppBase::OpenDemoForPlayback(std::string& errorText) {
  // A numbered demo that was not found has already left its message in ChooseNumberedDemo, and
  // demoFileName does not name the requested demo then.
  if (!demoNumberMissing.empty()) {
    errorText = demoNumberMissing;
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(demoFileName, bytes)) {
    errorText = "Demo file not found: " + SystemPath(demoFileName);
    return false;
  }
  DemoFileContents contents;
  if (!ReadDemoFile(bytes, productVersion, contents, errorText)) return false;
  // The application takes over the seed, markers, length and commands once the whole file has been
  // accepted. Seeding with the recorded value starts the random generator as it started in the
  // recording.
  randomSeed = contents.seed;
  SeedRandom(randomSeed);
  demoMarkers = contents.markers;
  demoLength = contents.length;
  demoBuffer.WriteBytes(reinterpret_cast<const std::uint8_t*>(contents.commands.data()),
                        static_cast<int>(contents.commands.size()));
  demoBuffer.SeekFront();
  return true;
}

void KiteAppBase::SaveDemoFile() {
  if (!recordingDemo) return;
  DemoFileContents contents;
  contents.seed = randomSeed;
  contents.programVersion = productVersion;
  contents.markers = demoMarkers;
  // The length is counted in updates, the same unit as the command deltas.
  contents.length = updateCount;
  contents.commands.assign(reinterpret_cast<const char*>(demoBuffer.GetDataPtr()),
                           static_cast<std::size_t>(demoBuffer.GetDataLen()));
  const std::string folder = PathFolder(demoFileName, false);
  // A name without a folder part needs none created.
  if (!folder.empty()) CreateFolderPath(folder);
  replace_file(demoFileName, WriteDemoFile(contents));
}

// ---- The command line ----------------------------------------------------------------

namespace {

// A number given on the command line, held within the int range (where atoi
// would be undefined past it).
int CommandLineInt(const std::string& value) {
  // Text without a number gives 0, which -recnum turns into its default and -playnum into 1.
  const long long parsed = std::strtoll(value.c_str(), nullptr, 10);
  return static_cast<int>(
      std::clamp<long long>(parsed, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Options act in the order they come, so of several that choose between playing and recording the
// last one wins. Unknown names are collected and do not stop the parsing.
void KiteAppBase::ParseCommandLine(const std::string& name, const std::string& value) {
  if (name == "-play") {
    playingDemo = true;
    recordingDemo = false;
  } else if (name == "-record") {
    recordingDemo = true;
    playingDemo = false;
  } else if (name == "-recnum") {
    // Numbered demos are counted where they are written: the user's folder.
    int keep = CommandLineInt(value);
    if (keep < 1) keep = defaultRecordedDemos;
    // In 64 bits: the newest demo may already carry the highest int.
    const std::int64_t number = std::int64_t{GetLastDemoNumber(UserFolderPath(demoFilePrefix), keep, true)} + 1;
    demoFileName = UserFolderPath(demoFilePrefix + std::to_string(number) + ".dmo");
    recordingDemo = true;
    playingDemo = false;
  } else if (name == "-playnum") {
    ChooseNumberedDemo(name + "=" + value, std::max(CommandLineInt(value), 1));
    playingDemo = true;
    recordingDemo = false;
  } else if (name == "-demofile") {
    demoFileName = UserFolderPath(value);
    // A file named outright replaces an earlier failed choice by number, so its message must go as
    // well.
    demoNumberMissing.clear();
  } else if (name == "-crash") {
    raise_access_violation();
  } else if (name == "-screensaver") {
    screensaverMode = true;
  } else if (name == "-changedir") {
    executableFolder = value;
  } else {
    RefuseCommandLineParameter(name, value);
  }
}

// Counts back from the newest, so back must be at least 1, which the caller ensures. With demos 3,
// 4 and 7 kept, 1 plays 7, 2 plays 4, and 4 asks for too many. A failure is only noted here and
// reported when the demo is opened.
void KiteAppBase::ChooseNumberedDemo(const std::string& option, int back) {
  const std::string prefix = UserFolderPath(demoFilePrefix);
  const std::vector<int> kept = KeptDemoNumbers(prefix);
  const auto count = static_cast<int>(kept.size());
  if (back <= count) {
    demoFileName = prefix + std::to_string(kept[static_cast<std::size_t>(count - back)]) + ".dmo";
    demoNumberMissing.clear();
    return;
  }
  const std::string folder = SystemPath(PathFolder(prefix, true));
  const std::string leaf = PathLeaf(prefix, false);
  if (count == 0) {
    demoNumberMissing = "Demo file not found: " + option + " plays a numbered demo (" + leaf +
                        "N.dmo), and none is kept in " + folder + ". Record one with -recnum=N.";
    return;
  }
  const std::string oldest = leaf + std::to_string(kept.front()) + ".dmo";
  const std::string newest = leaf + std::to_string(kept.back()) + ".dmo";
  const std::string keptDemos =
      count == 1 ? "one numbered demo kept in " + folder + " (" + newest + ")"
                 : std::to_string(count) + " numbered demos kept in " + folder + " (" + oldest + " to " + newest + ")";
  demoNumberMissing =
      "Demo file not found: " + option + " asks for more than the " + keptDemos + "; -playnum=1 plays the newest.";
}

// Adds to a list instead of ending the program, so that EndIfCommandLineRefused can report all
// refused parameters in one message.
void KiteAppBase::RefuseCommandLineParameter(const std::string& name, const std::string& value,
                                            const std::string& allowed) {
  std::string text = corva::narrow_string(GetString("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: "));
  text += value.empty() ? name : name + "=" + value;
  if (!allowed.empty()) text += " (" + allowed + ")";
  refusedCommandLine.push_back(text);
}

void KiteAppBase::EndIfCommandLineRefused() {
  if (refusedCommandLine.empty()) return;
  std::string text;
  for (const std::string& refusal : refusedCommandLine) text += (text.empty() ? "" : "\n") + refusal;
  EndWithError(text, refusedCommandLineExitCode);
}

bool KiteAppBase::IsUnattendedRun() { return !platform::can_show_system_message_box(); }

}  // namespace Kite

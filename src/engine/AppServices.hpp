#pragma once

#include <map>
#include <string>

namespace Kite {

class Buffer;

// What the crash handler and HTTP transfers ask of the application object:
// its identity, its status text, the clipboard and the demo being recorded or
// played. The application installs itself with SetAppServices once it is
// built and removes itself before it goes; without one these services work
// alone (no status text, no clipboard, no demo).
class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual std::string ProductName() = 0;
  virtual std::string ProductVersion() = 0;
  // Silences the music and hides the main window before a crash is reported.
  virtual void HideMainWindow() = 0;
  // The application's status text ("Product: ...\r\n..."), may be empty.
  virtual std::string BuildSystemInfoText() = 0;
  virtual void CopyToClipboard(const std::string& text) = 0;
  // Extra form fields of an uploaded crash report.
  virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) = 0;
  // A demo file to attach to a crash report instead of the one being recorded.
  virtual std::string GetCrashDemoFile() = 0;
  // Reads a whole file into the buffer (through the demo, as every file read).
  virtual bool ReadBufferFromFile(const std::string& fileName, Buffer* buffer) = 0;

  // The demo layer.
  virtual bool IsRecordingDemo() = 0;
  virtual bool IsPlayingDemo() = 0;
  // Clears both the recording and the playing flag.
  virtual void StopDemo() = 0;
  virtual std::string DemoFileName() = 0;
  virtual void SaveDemoFile() = 0;
  virtual Buffer& DemoBuffer() = 0;
  // Starts a new command (its update count, mouse flag and kind); the caller
  // writes its payload into DemoBuffer.
  virtual void WriteDemoCommandHeader(bool mouse, int kind) = 0;
  // Whether the pending command (its header read when needed) is of this
  // kind; false at the end of the stream. A caller that reads the payload
  // takes the command with TakeDemoCommand.
  virtual bool PendingDemoCommandIs(bool mouse, int kind) = 0;
  virtual void TakeDemoCommand() = 0;
};

// The application's services, or null. May be read from any thread.
AppServices* GetAppServices();
void SetAppServices(AppServices* services);

}  // namespace Kite

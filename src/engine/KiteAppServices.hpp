#pragma once

#include "engine/AppServices.hpp"

namespace Kite {

class KiteAppBase;

// The application object as the crash handler and HTTP transfers see it.
class KiteAppServices : public AppServices {
 public:
  explicit KiteAppServices(KiteAppBase& app) : app(&app) {}
  void Rebind(KiteAppBase& other) { app = &other; }

  std::string ProductName() override;
  std::string ProductVersion() override;
  void HideMainWindow() override;
  std::string BuildSystemInfoText() override;
  void CopyToClipboard(const std::string& text) override;
  void AddCrashReportFields(std::map<std::string, std::string>& fields) override;
  std::string GetCrashDemoFile() override;
  bool ReadBufferFromFile(const std::string& fileName, Buffer* buffer) override;
  bool IsRecordingDemo() override;
  bool IsPlayingDemo() override;
  void StopDemo() override;
  std::string DemoFileName() override;
  void SaveDemoFile() override;
  Buffer& DemoBuffer() override;
  void WriteDemoCommandHeader(bool mouse, int kind) override;
  bool PendingDemoCommandIs(bool mouse, int kind) override;
  void TakeDemoCommand() override;

 private:
  KiteAppBase* app;
};

// Makes the application's services those of the crash handler and the HTTP
// client (null: none). The application calls it when it has been built and
// again with null before it goes.
void ConnectAppServices(KiteAppBase* app);

}  // namespace Kite

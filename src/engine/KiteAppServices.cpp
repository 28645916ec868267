#include "engine/KiteAppServices.hpp"

#include "engine/CrashHandler.hpp"
#include "engine/KiteAppBase.hpp"
#include "platform/thread.hpp"

namespace Kite {

std::string KiteAppServices::ProductName() { return app->productName; }

std::string KiteAppServices::ProductVersion() { return app->productVersion; }

namespace {

// The window and the clipboard belong to the main thread; a crash on another
// thread leaves them alone, and its report still reaches "crash.txt".
bool OnMainThread(const KiteAppBase& app) { return platform::current_thread_id() == app.mainThreadId; }

}  // namespace

void KiteAppServices::HideMainWindow() {
  if (OnMainThread(*app)) app->HideMainWindow();
}

std::string KiteAppServices::BuildSystemInfoText() { return app->BuildSystemInfoText(); }

void KiteAppServices::CopyToClipboard(const std::string& text) {
  if (OnMainThread(*app)) app->CopyToClipboard(text);
}

void KiteAppServices::AddCrashReportFields(std::map<std::string, std::string>& fields) {
  app->AddCrashReportFields(fields);
}

std::string KiteAppServices::GetCrashDemoFile() { return app->GetCrashDemoFile(); }

bool KiteAppServices::ReadBufferFromFile(const std::string& fileName, Buffer* buffer) {
  return app->ReadBufferFromFile(fileName, buffer, false);
}

bool KiteAppServices::IsRecordingDemo() { return app->recordingDemo; }

bool KiteAppServices::IsPlayingDemo() { return app->playingDemo; }

void KiteAppServices::StopDemo() {
  app->recordingDemo = false;
  app->playingDemo = false;
}

std::string KiteAppServices::DemoFileName() { return app->demoFileName; }

void KiteAppServices::SaveDemoFile() { app->SaveDemoFile(); }

Buffer& KiteAppServices::DemoBuffer() { return app->demoBuffer; }

void KiteAppServices::WriteDemoCommandHeader(bool mouse, int kind) { app->WriteDemoCommandHeader(mouse, kind); }

bool KiteAppServices::PendingDemoCommandIs(bool mouse, int kind) {
  if (app->needHeader && app->DemoStreamAtEnd()) return false;
  app->ReadDemoHeader();
  return app->PendingDemoCommandIs(mouse, kind);
}

void KiteAppServices::TakeDemoCommand() { app->TakeDemoCommand(); }

void ConnectAppServices(KiteAppBase* app) {
  // The application's crashes are reported from now on.
  CrashHandler::Install();
  // One for the process, never deleted: a crash on another thread may still
  // be using it when the application goes.
  static KiteAppServices* services = nullptr;
  if (app == nullptr) {
    SetAppServices(nullptr);
    return;
  }
  if (services == nullptr) services = new KiteAppServices(*app);
  services->Rebind(*app);
  SetAppServices(services);
}

}  // namespace Kite

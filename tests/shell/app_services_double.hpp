/*
 * Stands in for the application in tests that need its services but no window or running program.
 * Constructing it registers it globally, after which engine code reaches it through the
 * AppServices interface, while the test sets and inspects its public fields. Its demo stream is a
 * real bit buffer, written and read through the same header calls as the application's.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/AppServices.hpp"
#include "engine/Buffer.hpp"

namespace shell_test {

// The application as the crash handler and HTTP transfers see it, with a demo
// stream of the real command layout (4-bit delta, mouse flag, kind) and a
// journal of the calls that change something.
class AppServicesDouble : public Kite::AppServices {
 public:
  AppServicesDouble() { Kite::SetAppServices(this); }
  // Clears the registration and does not restore an earlier one, so two doubles must not overlap.
  ~AppServicesDouble() override { Kite::SetAppServices(nullptr); }

  std::string ProductName() override { return "Tidewell"; }
  std::string ProductVersion() override { return "1.0.0.20"; }
  void HideMainWindow() override { calls.push_back("HideMainWindow"); }
  std::string BuildSystemInfoText() override { return statusText; }
  void CopyToClipboard(const std::string& text) override { clipboard = text; }
  void AddCrashReportFields(std::map<std::string, std::string>& fields) override {
    // An extra field replaces one that is already there under the same name.
    for (const auto& [name, value] : extraFields) fields[name] = value;
  }
  std::string GetCrashDemoFile() override { return crashDemoFile; }
  bool ReadBufferFromFile(const std::string& fileName, Kite::Buffer* buffer) override {
    const auto file = files.find(fileName);
    if (file == files.end()) return false;
    buffer->Clear();
    buffer->SetData(reinterpret_cast<const std::uint8_t*>(file->second.data()), static_cast<int>(file->second.size()));
    return true;
  }

  bool IsRecordingDemo() override { return recording; }
  bool IsPlayingDemo() override { return playing; }
  void StopDemo() override { recording = playing = false; }
  std::string DemoFileName() override { return demoFileName; }
  void SaveDemoFile() override { calls.push_back("SaveDemoFile"); }
  Kite::Buffer& DemoBuffer() override { return demo; }
  // Every command of the double lies at the same update: delta 0.
  void WriteDemoCommandHeader(bool mouse, int kind) override {
    demo.WriteNumBits(0, 4);
    demo.WriteNumBits(mouse ? 1 : 0, 1);
    // A mouse command has a 1-bit kind, so its header takes 6 bits; the others take 10.
    demo.WriteNumBits(static_cast<std::uint32_t>(kind), mouse ? 1 : 5);
  }
  // Reads a header once and remembers it, so callers can ask for different kinds in turn without
  // moving the stream. The caller whose kind matches reads the payload and then calls
  // TakeDemoCommand(); otherwise the old header would keep answering.
  bool PendingDemoCommandIs(bool mouse, int kind) override {
    if (needHeader) {
      // Leaves needHeader set, so a command appended later is still found.
      if (demo.AtEnd()) return false;
      demo.ReadNumBits(4, false);
      commandIsMouse = demo.ReadNumBits(1, false) == 1;
      commandKind = demo.ReadNumBits(commandIsMouse ? 1 : 5, false);
      needHeader = false;
    }
    return commandIsMouse == mouse && commandKind == kind;
  }
  void TakeDemoCommand() override { needHeader = true; }

  std::string statusText;
  std::string clipboard;
  std::map<std::string, std::string> extraFields;
  std::map<std::string, std::string> files;
  std::string crashDemoFile;
  std::string demoFileName = "kiteapp.dmo";
  bool recording = false;
  bool playing = false;
  Kite::Buffer demo;
  std::vector<std::string> calls;

 private:
  bool needHeader = true;
  bool commandIsMouse = false;
  int commandKind = 0;
};

}  // namespace shell_test

#pragma once

// Fixtures of the 3-D path's tests: an application with a window of SDL's
// dummy video driver, its display initialised in 3-D mode over the Direct3D
// stand-in, images registered with the application, and the device journal.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/MemoryImage.hpp"
#include "platform/direct3d.hpp"
#include "support/TempFolder.hpp"

namespace d3d_test {

class D3DPathTest : public ::testing::Test {
 protected:
  D3DPathTest();
  ~D3DPathTest() override;

  // The window and the application's display, in 3-D mode or not; the
  // display's result code.
  int InitDisplay(bool want3D, int width = 64, int height = 48);
  Kite::D3DInterface& D3D() { return *app->d3dInterface->Drawing(); }
  platform::IDirect3DDevice8* Device() { return D3D().GetDevice(); }
  Kite::DDImage* Screen() { return display->GetScreenImage(); }

  // An image of the application filled with one colour, or with the words.
  std::unique_ptr<Kite::MemoryImage> MakeImage(int width, int height, std::uint32_t argb);
  std::unique_ptr<Kite::MemoryImage> MakeImage(int width, int height, const std::vector<std::uint32_t>& pixels);

  // The journal since the last clear; entries of one kind.
  const std::vector<platform::D3DJournalEntry>& Journal() { return platform::device_journal(Device()); }
  void ClearJournal() { platform::clear_device_journal(Device()); }
  std::vector<platform::D3DJournalEntry> Calls(platform::D3DCall call);
  std::vector<platform::D3DDrawRecord> Draws();
  // The value the journal set last for a render state or a stage state, or -1.
  std::int64_t LastRenderState(std::uint32_t state);
  std::int64_t LastStageState(std::uint32_t stage, std::uint32_t state);

  test_support::TempFolder folder;
  std::unique_ptr<Kite::KiteAppBase> app;
  platform::WindowHandle window = nullptr;
  Kite::DDInterface* display = nullptr;  // the application's
};

}  // namespace d3d_test

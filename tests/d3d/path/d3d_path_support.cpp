/*
 * Builds an application in a temporary folder under dummy video and audio drivers, opens its
 * window and display on request, and answers questions about the device calls from the journal.
 * The constructor and the destructor both reset the driver settings and the error text, which
 * outlive a fixture, so one test's changes do not reach the next. The journal queries need a
 * successful InitDisplay first, as they reach the device through the display's objects.
 */
#include "d3d/path/d3d_path_support.hpp"

#include <cstdlib>

#include "engine/DDImage.hpp"
#include "engine/TextureLimits.hpp"
#include "platform/window.hpp"

namespace d3d_test {

using namespace platform;

D3DPathTest::D3DPathTest() {
  // The environment is set before the application exists, so whatever it starts finds the dummy
  // drivers and the temporary folders.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("XDG_CONFIG_HOME", folder.file("config").c_str(), 1);
  setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
  direct3d_driver() = Direct3DDriverSettings{};
  Kite::gD3DErrorText.clear();
  app = std::make_unique<Kite::KiteAppBase>();
  app->registryKey = "Corvalen\\D3DPathTest";
  register_window_class("D3DPathTest", 0, default_window_procedure);
}

D3DPathTest::~D3DPathTest() {
  // The display goes while its window and application still exist; the window follows, and the
  // application comes last.
  app->displayInterface.reset();
  app->mainWindow = nullptr;  // the test's own
  destroy_window(window);
  app.reset();
  direct3d_driver() = Direct3DDriverSettings{};
  Kite::gD3DErrorText.clear();
  Kite::gTextureLimits = Kite::TextureLimits{};
}

int D3DPathTest::InitDisplay(bool want3D, int width, int height) {
  app->logicalWidth = width;
  app->logicalHeight = height;
  // A second call keeps the window and the display object: it changes the logical size and the
  // mode and runs Init again, but does not resize the window.
  if (window == nullptr) {
    window = create_window(0, "D3DPathTest", L"3-D", WS_POPUP | WS_CAPTION, 10, 10, width, height);
    EXPECT_NE(window, nullptr);
  }
  app->mainWindow = window;
  app->framedWindow = true;
  if (app->displayInterface == nullptr) app->displayInterface = std::make_unique<Kite::DDInterface>(app.get());
  display = app->displayInterface.get();
  display->mIs3D = want3D;
  return display->Init(window, true);
}

std::unique_ptr<Kite::MemoryImage> D3DPathTest::MakeImage(int width, int height, std::uint32_t argb) {
  return MakeImage(width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

std::unique_ptr<Kite::MemoryImage> D3DPathTest::MakeImage(int width, int height,
                                                          const std::vector<std::uint32_t>& pixels) {
  auto image = std::make_unique<Kite::MemoryImage>(app.get());
  // Only a pointer and the two sizes are passed on, so pixels must hold width * height words, row
  // by row.
  image->SetBits(pixels.data(), width, height, true);
  return image;
}

std::vector<D3DJournalEntry> D3DPathTest::Calls(D3DCall call) {
  std::vector<D3DJournalEntry> found;
  for (const D3DJournalEntry& entry : Journal())
    if (entry.call == call) found.push_back(entry);
  return found;
}

std::vector<D3DDrawRecord> D3DPathTest::Draws() {
  std::vector<D3DDrawRecord> draws;
  for (const D3DJournalEntry& entry : Journal())
    if (entry.call == D3DCall::DrawPrimitive || entry.call == D3DCall::DrawPrimitiveUP) draws.push_back(entry.draw);
  return draws;
}

std::int64_t D3DPathTest::LastRenderState(std::uint32_t state) {
  // The 64-bit result keeps -1 apart from every 32-bit state value, 0xFFFFFFFF included.
  std::int64_t value = -1;
  for (const D3DJournalEntry& entry : Journal())
    if (entry.call == D3DCall::SetRenderState && entry.state == state) value = entry.value;
  return value;
}

std::int64_t D3DPathTest::LastStageState(std::uint32_t stage, std::uint32_t state) {
  std::int64_t value = -1;
  for (const D3DJournalEntry& entry : Journal())
    if (entry.call == D3DCall::SetTextureStageState && entry.stage == stage && entry.state == state)
      value = entry.value;
  return value;
}

}  // namespace d3d_test

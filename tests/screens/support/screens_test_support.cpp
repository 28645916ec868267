#include "screens/support/screens_test_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "corva/kite/xml/Document.hpp"
#include "engine/D3DInterface.hpp"
#include "engine/DDInterface.hpp"
#include "engine/Direct3DPath.hpp"
#include "engine/Graphics.hpp"
#include "engine/MusicInterface.hpp"
#include "engine/PakInterface.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/characters/worker_threads.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/screens/GameScreen.hpp"
#include "main/game_main.hpp"
#include "platform/ManualClock.hpp"
#include "platform/direct3d.hpp"
#include "platform/direct_draw.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"
#include "support/TempFolder.hpp"

namespace screens_test {

namespace {

std::filesystem::path sample_content() { return std::filesystem::path(CORAL_SOURCE_DIR) / "content"; }

std::string document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>" + body + "</root>\n";
}

// Opaque pixels: the alpha of a presented frame is nobody's picture.
test_support::RgbaPicture OpaquePicture(std::vector<std::uint32_t> argb, int width, int height) {
  for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
  return test_support::PictureFromArgb(argb.data(), width, height);
}

// Where a windowed software display blits its frame: the window's client
// area on the desktop's primary surface, in the primary's 32-bit format.
test_support::RgbaPicture PrimaryClientArea(Kite::DDInterface& display) {
  const Kite::Rect area(display.mPresentationRect.x + display.mClientOriginX,
                        display.mPresentationRect.y + display.mClientOriginY, display.mPresentationRect.width,
                        display.mPresentationRect.height);
  platform::DDSURFACEDESC desc;
  desc.dwSize = platform::DDSURFACEDESC_SIZE;
  if (display.mPrimarySurface->Lock(nullptr, &desc, platform::DDLOCK_WAIT | platform::DDLOCK_READONLY, nullptr) !=
      platform::DD_OK)
    return {};
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u) << "the desktop of the dummy driver is 32-bit";
  const bool inside = area.x >= 0 && area.y >= 0 && area.x + area.width <= static_cast<int>(desc.dwWidth) &&
                      area.y + area.height <= static_cast<int>(desc.dwHeight);
  std::vector<std::uint32_t> pixels;
  for (int y = area.y; inside && y < area.y + area.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(desc.lpSurface) +
                                                             static_cast<std::ptrdiff_t>(y) * desc.lPitch);
    pixels.insert(pixels.end(), row + area.x, row + area.x + area.width);
  }
  display.mPrimarySurface->Unlock(nullptr);
  EXPECT_TRUE(inside) << "the window lies within the desktop";
  if (!inside) return {};
  return OpaquePicture(std::move(pixels), area.width, area.height);
}

// The resort level's desktop of the game screen on the stack; null when none.
corva::tidewell::gui::GameDesktop* played_level(corva::tidewell::gui::ScreenSystem* screens) {
  if (screens == nullptr) return nullptr;
  for (auto* screen : screens->stack())
    if (auto* level = dynamic_cast<corva::tidewell::gui::GameScreen*>(screen))
      return dynamic_cast<corva::tidewell::gui::GameDesktop*>(level->desktop());
  return nullptr;
}

// CORAL_THREADS=on (the thread sanitizer's test preset): the game's
// background jobs run on worker threads, whatever the test configured. The
// game's results must not depend on it, so every test still holds.
bool threads_switched_on() {
  const char* threads = std::getenv("CORAL_THREADS");
  return threads != nullptr && std::string_view(threads) == "on";
}

}  // namespace

TestGameApp::TestGameApp(const std::string& folder) {
  executableFolder = folder;
  waitWhenIdle = false;
  autoStartLoadingThread = false;
  singleInstance = false;
}

std::intptr_t TestGameApp::Send(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return platform::send_message(mainWindow, message, wparam, lparam);
}

void TestGameApp::UpdateAfter(int ms) {
  static_cast<platform::ManualClock&>(platform::clock()).advance_ms(ms);
  // With threads on, the update takes the background jobs' results once
  // their workers are done, as the same update would with threads off. The
  // workers run at the lowest priority: beside other tests under a sanitizer
  // they may wait minutes for a core.
  if (threads_switched_on()) {
    EXPECT_TRUE(corva::tidewell::gui::wait_for_workers(300000)) << "a worker still runs";
  }
  // As the main loop does: the messages the engine's widgets wait for, then the update.
  ProcessDeferredMessages();
  DoUpdateFrames();
  level_watch_.after_frame(played_level(game_screen_system()), static_cast<float>(ms) / 1000.0f);
}

Kite::MusicInterface* TestGameApp::CreateMusicInterface(Kite::WindowHandle) { return new Kite::MusicInterface; }

// The 3-D path's frames are read from what the device presented.
GameTest::GameTest() { platform::direct3d_driver().keep_presented_pictures = true; }

GameTest::~GameTest() {
  frame.reset();
  // As the program does before it lets the application go.
  if (threads_switched_on()) corva::tidewell::gui::wait_for_workers(30000);
  app.reset();
}

void GameTest::Write(const Content& content) {
  namespace fs = std::filesystem;
  const fs::path root = world.folder.path();
  // The game data the session loads: the project's own sample documents.
  for (const char* name : {"language_id.xml", "publisher.xml"}) fs::copy_file(sample_content() / name, root / name);
  fs::copy(sample_content() / "xml", root / "xml", fs::copy_options::recursive);
  fs::copy(sample_content() / "data", root / "data", fs::copy_options::recursive);
  fs::create_directories(root / "xml-en");
  world.write("app.xml", document(content.app));
  world.write("config/Coralvane.cfg.xml", document(content.config));
  world.write("xml/properties.xml", document(content.common_properties));
  world.write("xml-en/properties_en.xml", document(content.language_properties));
  world.write("xml-en/en.xml", document(content.texts));
  world.write("xml/resources.xml", document(content.resources));
  world.write("xml-en/resources_en.xml", document(content.language_resources));
}

void GameTest::UsePackedGame() {
  test_support::copy_program_folder(CORAL_GAME_DIR, world.folder.path());
  corva::tidewell::mount_archives();
}

void GameTest::Configure(const std::string& element, const std::string& attributes) {
  corva::kite::xml::Document config;
  const std::string file = world.file("config/Coralvane.cfg.xml");
  ASSERT_TRUE(config.load(file)) << file;
  std::string::size_type start = 0;
  while (start < attributes.size()) {
    const auto equals = attributes.find('=', start);
    const auto open = attributes.find('"', equals);
    const auto close = attributes.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << attributes;
    std::string name = attributes.substr(start, equals - start);
    name.erase(0, name.find_first_not_of(' '));
    const std::string value = attributes.substr(open + 1, close - open - 1);
    // add_attribute keeps a value that is already there: the copy's own is replaced.
    config.add_attribute("root/" + element, name, L"")->attributes.insert_or_assign(
        name, std::wstring(value.begin(), value.end()));
    start = close + 1;
  }
  ASSERT_TRUE(config.save(file));
}

void GameTest::ConfigureUser(const std::string& element, const std::string& attributes) {
  world.write("config/Coralvane_user.cfg.xml", document("<" + element + " " + attributes + "/>"));
}

void GameTest::Start() {
  if (threads_switched_on() && std::filesystem::exists(world.file("config/Coralvane.cfg.xml")))
    Configure("debug", "threads_enabled=\"true\"");
  app = std::make_unique<TestGameApp>(world.folder.path());
  app->Init();
}

void GameTest::RestartPackedGame(const std::function<void()>& while_closed) {
  frame.reset();
  app.reset();
  if (while_closed) while_closed();
  Kite::gPakInterface = new Kite::PakInterface;
  corva::tidewell::mount_archives();
  Start();
}

void GameTest::Run(int total_ms, int step_ms) {
  for (int elapsed = 0; elapsed < total_ms; elapsed += step_ms) app->UpdateAfter(step_ms);
}

void GameTest::Key(int virtual_key) {
  app->Send(platform::WM_KEYDOWN, static_cast<std::uintptr_t>(virtual_key), 1);
  app->Send(platform::WM_KEYUP, static_cast<std::uintptr_t>(virtual_key), static_cast<std::intptr_t>(0xC0000001u));
}

void GameTest::MoveMouse(int x, int y) { app->Send(platform::WM_MOUSEMOVE, 0, platform::make_lparam(x, y)); }

void GameTest::Click(int x, int y) {
  MoveMouse(x, y);
  app->Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::make_lparam(x, y));
  app->Send(platform::WM_LBUTTONUP, 0, platform::make_lparam(x, y));
}

Kite::MemoryImage& GameTest::DrawFrame() {
  if (!frame) {
    frame = std::make_unique<Kite::MemoryImage>();
    frame->Create(app->logicalWidth, app->logicalHeight);
  }
  Kite::Graphics g(frame.get());
  g.SetColor(Kite::Color(0, 0, 0, 255));
  g.FillRect(0, 0, app->logicalWidth, app->logicalHeight);
  app->widgetManager->DrawScreenTo(&g);
  return *frame;
}

void GameTest::PresentFrame() {
  app->forceDraw = true;
  app->DrawDirtyStuff();
}

test_support::RgbaPicture GameTest::PresentedFrame() {
  if (app->Is3DAccelerated()) {
    platform::D3DPicture picture = platform::presented_picture(app->d3dInterface->Drawing()->GetDevice());
    return OpaquePicture(std::move(picture.argb), picture.width, picture.height);
  }
  return PrimaryClientArea(*app->displayInterface);
}

corva::tidewell::gui::ScreenSystem& GameTest::screens() const { return *app->game_screen_system(); }

}  // namespace screens_test

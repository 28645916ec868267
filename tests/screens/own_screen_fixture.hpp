#pragma once

// A game screen shown on its own: the real game application with the content
// the test writes, whose start-up sequence is held back so that the stack
// holds only the screens the test pushes. The session is the game's own
// (its profiles, its game data, its last logged-in profile file).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CampaignPlayer.hpp"
#include "core/Profile.hpp"
#include "core/Profiles.hpp"
#include "core/Session.hpp"
#include "core/SessionStateControllerBase.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ChangeScreenEffect.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "engine/Widget.hpp"
#include "gui/screens/BasicScreen.hpp"
#include "gui/screens/MainMenuScreen.hpp"
#include "gui/screens/NewPlayerScreen.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/screens/SessionControllerBase_Impl_.hpp"
#include "platform/window_messages.hpp"
#include "screens/support/screens_test_support.hpp"
#include "support/GoldenPicture.hpp"

namespace screens_test {

// A controller that starts nothing, over the session of the game's own.
class QuietSessionController : public corva::tidewell::gui::SessionControllerBase {
 public:
  explicit QuietSessionController(corva::tidewell::gui::SessionControllerBase& game)
      : SessionControllerBase(impl_over(game)) {}
  void start() override {}

 private:
  static std::unique_ptr<corva::tidewell::gui::SessionControllerBase_Impl_> impl_over(
      corva::tidewell::gui::SessionControllerBase& game) {
    auto impl = std::make_unique<corva::tidewell::gui::SessionControllerBase_Impl_>(game.screen_system(),
                                                                                    game.profiles());
    impl->session = &game.session();
    return impl;
  }
};

// The system font every text of these tests is drawn with.
inline std::string font_resource(const std::string& id) {
  return "<Font id=\"" + id + "\" path=\"!sys:DejaVu Sans\" size=\"14\"/>";
}

class OwnScreenTest : public GameTest {
 protected:
  // Writes the content, starts the application and puts the quiet
  // controller in place of the game's before the first update.
  void StartWith(const Content& content) {
    Write(content);
    // The saves folder is the process's (the first test's user folder):
    // every test starts without profiles.
    std::filesystem::remove_all(corva::kite::product_path("saves"));
    Start();
    game_controller = screens().session_controller();
    controller = std::make_shared<QuietSessionController>(*game_controller);
    screens().set_session_controller(controller);
  }

  // The packed program folder, without logos or loading threads, and with
  // no profiles yet (the saves folder is the process's: the first test's
  // user folder).
  void UsePackedGameWithoutThreads() {
    UsePackedGame();
    Configure("screen", "show_logo=\"false\"");
    Configure("debug", "threads_enabled=\"false\"");
    std::filesystem::remove_all(corva::kite::product_path("saves"));
  }
  // Starts the packed game with the quiet controller in place of the
  // game's, whose background loads it lets run as the game's would.
  void StartQuietly() {
    Start();
    QuietTheController();
  }
  // The quiet controller in place of the started game's.
  void QuietTheController() {
    game_controller = screens().session_controller();
    controller = std::make_shared<QuietSessionController>(*game_controller);
    screens().set_session_controller(controller);
    session().state_controller()->activate();
  }

  // Updates of 20 ms, with their frames drawn when asked, until the
  // condition holds, at most limit_ms of game time. Frames are drawn only
  // where something waits for them: each costs tens of milliseconds here.
  bool RunUntil(const std::function<bool()>& done, int limit_ms, bool draw = false) {
    for (int elapsed = 0; elapsed < limit_ms && !done(); elapsed += 20) {
      Tick();
      if (draw) DrawFrame();
    }
    return done();
  }
  void RunFor(int ms, bool draw = false) {
    RunUntil([] { return false; }, ms, draw);
  }

  // Updates until the queued stack changes have run behind the change
  // effect, then drawn frames until the top screen has faded in, which it
  // does only on drawn frames and in under 200 ms: until then it takes no
  // clicks.
  void Settle() {
    RunUntil([this] { return screens().commands_empty() && !ChangeEffectRunning(); }, 3000, true);
    RunFor(240, true);
  }
  bool ChangeEffectRunning() const {
    const auto& effect = screens().change_effect();
    return effect != nullptr && effect->is_running();
  }

  // A plain picture file of the program folder, for the resource lists.
  void WritePicture(const std::string& path, int width, int height) {
    const std::filesystem::path file = world.file(path);
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = static_cast<std::size_t>(width * height * 4);
    const test_support::RgbaPicture picture{width, height, std::vector<std::uint8_t>(bytes, 0xFF)};
    ASSERT_TRUE(test_support::WritePng(file.string(), picture));
  }

  // Shows the screen and lets its fade-in end: until then it takes no
  // clicks, and it moves on only with frames drawn.
  void ShowModal(const std::shared_ptr<corva::tidewell::gui::BasicScreen>& screen) {
    controller->show_modal(screen);
    for (int frame = 0; frame < 100; ++frame) {
      Tick();
      DrawFrame();
    }
  }
  // One update of 20 ms, with the deferred messages the engine's widgets
  // (edit field, list, sliders) take their input from.
  void Tick() { app->UpdateAfter(20); }
  // The key goes in with one update to carry it.
  void Press(int virtual_key) {
    Key(virtual_key);
    Tick();
  }
  // The pointer rests over the place for a frame, as a hand's would, then clicks.
  void ClickAt(int x, int y) {
    MoveMouse(x, y);
    Tick();
    Click(x, y);
    Tick();
  }
  void ClickOn(const corva::kite::Control& control) {
    const auto at = control.absolute_position();
    const auto size = control.dimensions();
    ClickAt(at.x + size.width / 2, at.y + size.height / 2);
  }
  // A point of an engine widget that lies in the screen's root, in screen coordinates.
  static corva::math::Point2<int> OnWidget(const corva::tidewell::gui::BasicScreen& screen, const Kite::Widget& widget,
                                           int x, int y) {
    const auto root = screen.control().absolute_position();
    return {root.x + widget.x + x, root.y + widget.y + y};
  }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) app->Send(platform::WM_CHAR, static_cast<std::uintptr_t>(c));
  }

  corva::tidewell::core::Profiles& profiles() const { return controller->profiles(); }
  corva::tidewell::core::Session& session() const { return controller->session(); }
  // From the first start to the main menu of a new player, Marina, named on
  // the new-player screen.
  void StartAsNewPlayer() {
    Start();
    ASSERT_TRUE(RunUntil([this] { return top<corva::tidewell::gui::NewPlayerScreen>() != nullptr; }, 20000, true));
    RunFor(400, true);
    Type(L"Marina");
    Press(platform::VK_RETURN);
    RunFor(400, true);
    ASSERT_NE(top<corva::tidewell::gui::MainMenuScreen>(), nullptr);
  }
  // Started quietly with Marina logged in and her campaign entered. The
  // texts' fonts come with the loading screen, which this start skips.
  void StartQuietlyWithPlayer() {
    StartQuietly();
    corva::kite::skin()->load_resources("Common");
    const auto profile = std::make_shared<corva::tidewell::core::Profile>("Marina");
    profiles().add(profile);
    session().set_current_profile(profile);
    profile->find_property<corva::tidewell::core::CampaignPlayer>()->set_story_shown();
  }
  void AddProfiles(std::initializer_list<const char*> names) {
    for (const char* name : names) profiles().add(std::make_shared<corva::tidewell::core::Profile>(name));
  }

  std::shared_ptr<corva::tidewell::gui::SessionControllerBase> game_controller;
  std::shared_ptr<QuietSessionController> controller;
};

}  // namespace screens_test

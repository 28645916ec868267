/*
 * Turns elapsed time into steps of the game. A tick adds the time since its last reading to a
 * running sum and takes the due steps out of it, or makes one step of the engine's own update
 * length when updates are unfixed. A step updates the cursor, hands the queued window messages to
 * the screen system and then lets it calculate. The constructor and the engine hook-up publish
 * pointers to members, which the destructor withdraws.
 */
#include "corva/kite/App_Impl_.hpp"

#include <algorithm>

#include "animation/SoundLayer.hpp"
#include "corva/ProfileScope.hpp"
#include "corva/kite/App.hpp"
#include "corva/kite/app_paths.hpp"
#include "corva/kite/app_window_procedure.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/screens/KiteScreenSystem.hpp"
#include "engine/BaseCursorDrawer.hpp"
#include "engine/DDInterface.hpp"
#include "engine/DSoundManager.hpp"
#include "engine/SysFont.hpp"
#include "engine/SystemFontMaker.hpp"
#include "platform/desktop.hpp"

namespace corva::kite {

namespace {

// The fixed-step catch-up replays at most this many steps per tick.
constexpr std::uint64_t max_catch_up_steps = 3;

Kite::Font* make_system_font(Kite::KiteAppBase* app, const std::string& face, int points, int charset, bool bold,
                             bool italic, bool underline) {
  return new Kite::SysFont(app, face, points, charset, bold, italic, underline);
}

}  // namespace

App_Impl_::App_Impl_(App& owner) : application(&owner) {
  inactivity_timer.restart(0);
  frame_timer.restart(0);
  frame_timer.set_elapsed(0);
  fps_counter.frame_timer().restart(0);
  set_property_manager_registry(&property_managers);
}

// The sound layer and the editor are withdrawn only while they still point at this object's
// members, so one registered by somebody else stays in place.
App_Impl_::~App_Impl_() {
  if (a3d::sound_layer() == &sound_layer) a3d::set_sound_layer(nullptr);
  Kite::SetSystemFontMaker(nullptr);
  set_property_manager_registry(nullptr);
  if (KiteVisualHoldersManager::instance() == &visual_holders_editor) KiteVisualHoldersManager::set_instance(nullptr);
}

void App_Impl_::read_step_settings() {
  // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0166 s gives 17, where plain
  // truncation would give 16.
  const auto step = static_cast<std::uint64_t>(config_keys::app_dt.value() * 1000.0f + 0.5f);
  // A step of 0 would keep the catch-up loop in tick() from ever ending.
  fixed_step = std::max<std::uint64_t>(step, 1);
  current_step = fixed_step;
  fixed_steps = config_keys::app_dt_fixed.value();
}

// Without a sound manager only the font maker is set; the cache folder is set only when the
// manager is a DSoundManager.
void App_Impl_::connect_engine_services() {
  Kite::SetSystemFontMaker(make_system_font);
  Kite::SoundManager* sounds = application->soundManager.get();
  if (auto* direct_sound = dynamic_cast<Kite::DSoundManager*>(sounds)) {
    // Converted sounds are the user's cache, never part of the installed data.
    direct_sound->SetCacheFolder(product_cache_path("cached"));
  }
  // The animations' timed sounds share the application's sound loader.
  if (sounds != nullptr) a3d::set_sound_layer(&sound_layer);
}

void App_Impl_::tick() {
  ProfileScope scope("App_Impl_::tick()");
  {
    ProfileScope fps_scope("fps update");
    fps_counter.update();
    fps_counter.frame_timer().set_elapsed(0);
  }
  if (application->unfixedUpdates) {
    current_step = static_cast<std::uint64_t>(std::max(application->updateLength, 0));
    step();
  } else {
    const std::uint64_t reading = time_reading();
    accumulated_time += reading - last_reading;
    last_reading = reading;
    if (fixed_steps) {
      current_step = fixed_step;
      // Time beyond the cap is dropped, so a long stall slows the game instead of causing a burst
      // of steps. With a 10 ms step, 75 ms is cut to 30 and runs three steps, while 25 ms runs two
      // and leaves 5 for the next tick.
      accumulated_time = std::min(accumulated_time, max_catch_up_steps * fixed_step);
      while (accumulated_time >= fixed_step) {
        accumulated_time -= fixed_step;
        step();
      }
    } else if (accumulated_time >= fixed_step) {
      // Here fixed_step is only the minimum: 7 ms waits, and 6 more make a single step of 13.
      current_step = accumulated_time;
      accumulated_time = 0;
      step();
    }
  }
  if (application->is_finished()) application->RequestShutdown();
}

std::uint64_t App_Impl_::time_reading() const {
  // While a demo records or plays, the game's time is the engine's updates:
  // a played demo then steps where its recording did, whatever the clock says.
  if (application->recordingDemo || application->playingDemo)
    return static_cast<std::uint64_t>(std::max(application->updateCount, 0)) *
           static_cast<std::uint64_t>(std::max(application->frameTime, 0));
  return frame_timer.milliseconds();
}

void App_Impl_::step() {
  Kite::DDInterface* display = application->displayInterface.get();
  if (display != nullptr && display->mCursorDrawer != nullptr)
    display->mCursorDrawer->Update(static_cast<float>(current_step) / 1000.0f);
  // Input comes before calculate() so that the step sees it, and before the null check so that the
  // queue is emptied even without a screen system.
  process_input();
  if (screen_system == nullptr) return;
  step_seconds = static_cast<float>(current_step) / 1000.0f;
  screen_system->calculate();
}

void App_Impl_::process_input() {
  ProfileScope scope("App_Impl_::process_input()");
  if (screen_system != nullptr) {
    // The queue keeps 32-bit values; lparam is signed as the window gave it.
    for (const WindowMessage& message : input_queue)
      screen_system->process_message(message.message(), message.wparam(),
                                     static_cast<std::int32_t>(message.lparam()));
  }
  // Messages that arrive while there is no screen system are dropped, not saved up for a later
  // one.
  input_queue.clear();
}

void App_Impl_::center_window() {
  const platform::WindowHandle window = application->mainWindow;
  platform::ScreenRect area;
  platform::ScreenRect outer;
  platform::ScreenRect client;
  if (!platform::work_area(area) || !platform::window_rect(window, outer) || !platform::client_rect(window, client))
    return;
  const platform::ScreenRect placed = centred_window_rect(area, outer, client);
  // The rectangle holds edges but the call takes a size: left 100 and right 900 give a width of
  // 800.
  platform::set_window_pos(window, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);
}

}  // namespace corva::kite

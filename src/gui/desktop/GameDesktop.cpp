/*
 * The outer shell of a normal level: it takes the calls of the screen and the controls and passes
 * them to Impl_, which holds the game, the renderers, the maps and the started flag. Little is
 * decided here beyond stopping a started level on destruction, keeping game and renderers paused
 * together, and choosing which events to catch.
 */
#include "gui/desktop/GameDesktop.hpp"

#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "logic/Game.hpp"

namespace corva::tidewell::gui {

// The common base is built before Impl_, which receives this desktop by reference and so already
// finds a constructed base.
GameDesktop::GameDesktop(kite::Control& parent, const std::shared_ptr<SessionControllerBase>& session_controller)
    : GameDesktopCommon(parent, session_controller), impl_(std::make_unique<Impl_>(*this, session_controller)) {}

// A started level is stopped first, so that nothing the level handed out
// (the tutorial's hold on the desktop, queued work) outlives the desktop.
GameDesktop::~GameDesktop() {
  // This runs in the destructor's body, while impl_ and the base class still exist.
  if (impl_->started) impl_->stop_game();
}

void GameDesktop::do_update(float dt) {
  const ProfileScope scope("GameDesktop::do_update()");
  impl_->update(dt);
}

void GameDesktop::activate() {}
void GameDesktop::deactivate() {}
void GameDesktop::start_search_level() {}
void GameDesktop::start_level() { impl_->start_game(); }
void GameDesktop::stop_level() { impl_->stop_game(); }

void GameDesktop::pause() {
  impl_->game.pause();
  impl_->renderer_manager.pause();
}

// The manager's pause is not counted: it resumes only with the last resume
// of the game.
void GameDesktop::resume() {
  impl_->game.resume();
  // After two pauses the first resume leaves the game paused, so the renderers stay still until
  // the second.
  if (!impl_->game.is_paused()) impl_->renderer_manager.resume();
}

std::shared_ptr<logic::MissionBase> GameDesktop::mission() const { return impl_->game.mission(); }

kite::EventCatch GameDesktop::do_catch_event(kite::events::Event& event) {
  // Cursor, character and key events are caught whatever they contain; other kinds are not. What a
  // caught event does is decided in Impl_::process_event().
  return dynamic_cast<kite::events::CursorEvent*>(&event) != nullptr ||
         dynamic_cast<kite::CharEvent*>(&event) != nullptr || dynamic_cast<kite::KeyEvent*>(&event) != nullptr;
}

kite::EventProcessed GameDesktop::do_process_event(kite::events::Event& event) { return impl_->process_event(event); }

// These accessors are const yet return mutable references, as constness does not pass through the
// impl_ pointer. The references are valid only as long as the desktop lives.
core::Session& GameDesktop::session() const { return impl_->session; }
logic::Game& GameDesktop::game() const { return impl_->game; }
PositionsNavigator& GameDesktop::positions_navigator() const { return impl_->positions_navigator; }
RendererManager& GameDesktop::renderer_manager() const { return impl_->renderer_manager; }
LevelMaps& GameDesktop::level_maps() const { return impl_->level_maps; }
std::shared_ptr<logic::ItemSystem> GameDesktop::item_system() const { return impl_->item_system; }
bool GameDesktop::is_started() const { return impl_->started; }

void GameDesktop::add_listener(const std::shared_ptr<logic::GameActionListener>& listener) {
  impl_->add_listener(listener);
}

void GameDesktop::add_money(int amount, const math::Point2<int>& point) { impl_->add_money(amount, point); }

void GameDesktop::add_renderer(const std::shared_ptr<BasicRenderer>& renderer) { impl_->add_renderer(renderer); }

void GameDesktop::add_obstacle(const std::string& image_path, bool mirrored, const math::Point2<int>& position) {
  impl_->level_maps.add_obstacle(image_path, mirrored, position);
}

}  // namespace corva::tidewell::gui

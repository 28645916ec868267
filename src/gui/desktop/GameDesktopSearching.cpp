/*
 * Joins the control interface to the search level's Impl, which holds the state and does the work.
 * Frames come from the base's update(), which asks is_paused() here, answered by the game itself,
 * and then calls do_update(). Input passes do_catch_event() first and is then handled by the Impl.
 * Only the scene is drawn directly from here; the sky, effects and mission-over layers are drawn
 * through the Impl's own drawers.
 */
#include "gui/desktop/GameDesktopSearching.hpp"

#include "corva/ProfileScope.hpp"
#include "corva/kite/screens/events.hpp"
#include "gui/desktop/GameDesktopSearching_Impl_.hpp"

namespace corva::tidewell::gui {

// impl_ is not set until the Impl's constructor returns. Code run from that constructor must
// therefore use the Impl directly, not accessors such as game() or session() that go through
// impl_.
GameDesktopSearching::GameDesktopSearching(kite::Control& parent,
                                           const std::shared_ptr<SessionControllerBase>& session_controller)
    : GameDesktopCommon(parent, session_controller), impl_(std::make_unique<Impl>(*this, session_controller)) {}

// The game goes first, so that nothing it still holds calls back into the
// views while they are destroyed.
GameDesktopSearching::~GameDesktopSearching() { impl_->game.reset(); }

void GameDesktopSearching::do_update(float dt) {
  const ProfileScope scope("GameDesktopSearching::do_update()");
  impl_->update(dt);
}

void GameDesktopSearching::activate() { impl_->activate_cursor(); }
void GameDesktopSearching::deactivate() {}
void GameDesktopSearching::start_search_level() { impl_->start(); }
// A search level begins through start_search_level(); this call changes nothing.
void GameDesktopSearching::start_level() {}
void GameDesktopSearching::stop_level() { impl_->stop(); }
void GameDesktopSearching::pause() { impl_->pause(); }
void GameDesktopSearching::resume() { impl_->resume(); }
bool GameDesktopSearching::is_paused() const { return impl_->game.is_paused(); }

std::shared_ptr<logic::MissionBase> GameDesktopSearching::mission() const { return impl_->game.mission(); }

kite::EventCatch GameDesktopSearching::do_catch_event(kite::events::Event& event) {
  // The casts also accept types derived from these two events. Any other event is declined.
  return dynamic_cast<kite::events::CursorEvent*>(&event) != nullptr ||
         dynamic_cast<kite::KeyPressEvent*>(&event) != nullptr;
}

kite::EventProcessed GameDesktopSearching::do_process_event(kite::events::Event& event) {
  return impl_->process_event(event);
}

void GameDesktopSearching::on_draw(Kite::Graphics& g) {
  // Until started is set nothing of the scene shows, even if renderers have already been added.
  if (impl_->started) impl_->scene_renderers.draw(g);
}

core::Session& GameDesktopSearching::session() const { return impl_->session; }
logic::Game& GameDesktopSearching::game() const { return impl_->game; }
const std::shared_ptr<logic::ItemSystem>& GameDesktopSearching::items() const { return impl_->items; }
bool GameDesktopSearching::is_started() const { return impl_->started; }
bool GameDesktopSearching::is_night() const { return impl_->is_night(); }
// A const desktop still hands out a mutable Impl, because constness does not pass through
// unique_ptr.
GameDesktopSearching::Impl& GameDesktopSearching::impl() const { return *impl_; }

}  // namespace corva::tidewell::gui

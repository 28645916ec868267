/*
 * Keeps a shared reference to each screen it pushes, because the screen system's push takes only a
 * plain reference and something has to keep the screen alive. A screen that leaves the stack is
 * not dropped at once: on_screen_detached sets a flag, and the next update erases the detached
 * ones. That same update then drives the session and the notices about saved files.
 */
#include "gui/screens/SessionControllerBase.hpp"

#include <algorithm>

#include "core/Session.hpp"
#include "gui/screens/BasicScreen.hpp"
#include "gui/screens/ChangerScreenContext.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase_Impl_.hpp"
#include "gui/screens/save_trouble_notice.hpp"

namespace corva::tidewell::gui {

SessionControllerBase::SessionControllerBase(std::unique_ptr<SessionControllerBase_Impl_> impl)
    : impl_(std::move(impl)) {}

SessionControllerBase::~SessionControllerBase() = default;

// The derived controller must have set the session pointer first: it starts null and is
// dereferenced here.
core::Session& SessionControllerBase::session() const { return *impl_->session; }
ScreenSystem& SessionControllerBase::screen_system() const { return impl_->screen_system; }
core::Profiles& SessionControllerBase::profiles() const { return impl_->profiles; }

void SessionControllerBase::change_screen(const std::shared_ptr<BasicScreen>& screen) {
  impl_->pushed_screens.push_back(screen);
  impl_->screen_system.push_screen(*screen);
}

void SessionControllerBase::show_modal(const std::shared_ptr<BasicScreen>& screen) {
  impl_->pushed_screens.push_back(screen);
  impl_->screen_system.push_modal_screen(*screen);
}

bool SessionControllerBase::has_screen(const std::string& id) const {
  return std::any_of(impl_->pushed_screens.begin(), impl_->pushed_screens.end(),
                     [&](const std::shared_ptr<BasicScreen>& screen) { return screen->id() == id; });
}

const std::shared_ptr<ChangerScreenContext>& SessionControllerBase::change_screen_context() const {
  return impl_->change_screen_context;
}

void SessionControllerBase::set_change_screen_context(std::shared_ptr<ChangerScreenContext> context) {
  impl_->change_screen_context = std::move(context);
}

// Only a flag, so a screen that is popped from inside its own handler stays alive until the next
// update.
void SessionControllerBase::on_screen_detached() { impl_->prune_pending = true; }

void SessionControllerBase::update(std::uint64_t milliseconds) {
  on_update();
  if (impl_->prune_pending) {
    std::erase_if(impl_->pushed_screens, [](const std::shared_ptr<BasicScreen>& screen) { return screen->is_detached(); });
    impl_->prune_pending = false;
  }
  if (impl_->session != nullptr) impl_->session->update(milliseconds);
  tell_save_trouble(*this);
}

void SessionControllerBase::stop() {
  // Dropped whether detached or not, so no pending prune is left over.
  impl_->pushed_screens.clear();
  impl_->prune_pending = false;
}

}  // namespace corva::tidewell::gui

/*
 * Draws the steps reached on each beach and reveals new ones. The map "shown" holds how many steps
 * of a beach have settled; refresh() compares it with the player's progress, reloads the settled
 * animations and starts a reveal where progress is ahead. update() then runs the reveal down, and
 * at its end the step joins the settled ones and the count goes up. Nothing is drawn until the
 * first refresh().
 */
#include "gui/controls/CampaignProgressControl.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "gui/controls/current_campaign_player.hpp"

namespace corva::tidewell::gui {

namespace {

using Render = std::shared_ptr<kite::a3d::AnimationRender>;

const std::string skin_root = "root/campaign/progress-animations";

std::string step_path(const std::string& beach_id, int step) {
  return skin_root + "/" + beach_id + "/animation-" + std::to_string(step);
}

Render load_render(const std::string& element) {
  kite::Skin& skin = *kite::properties_skin();
  auto render = std::make_shared<kite::a3d::AnimationRender>();
  render->set_animation(skin.get_a3d_animation(core::data_path(skin.value(element, "path", ""))));
  const auto at = skin.position(element);
  render->set_position(static_cast<float>(at.x), static_cast<float>(at.y));
  return render;
}

// The steps the skin draws for the beach: a saved progress beyond them
// (or a forged one) must not drive the loads.
int skin_steps(const std::string& beach_id) {
  kite::Skin& skin = *kite::properties_skin();
  // Counts from 0 up to the first gap: with animation-0, animation-1 and animation-3 the result is
  // 2.
  int steps = 0;
  while (skin.attribute_exist(step_path(beach_id, steps) + "/normal", "path")) ++steps;
  return steps;
}

}  // namespace

class CampaignProgressControl::Impl {
 public:
  struct AppearingStep {
    Render render;
    int step = 0;
    float time_left = 0.0F;
    std::function<void()> on_finished;
    std::string beach_id;
  };

  // Takes the present progress as already shown, so that only steps reached after construction are
  // revealed.
  explicit Impl(core::Session& session) : session(session) {
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach_id = session.beach_at(b)->id();
      shown[beach_id] = progress_of(beach_id);
    }
  }

  // The player's progress on the beach, within the steps the skin has.
  int progress_of(const std::string& beach_id) const {
    const std::shared_ptr<core::CampaignPlayer> player = current_campaign_player(session);
    const int progress = player ? player->campaign_progress_index(beach_id) : 0;
    // With four steps in the skin, a progress of 7 becomes 4; without a player it is 0.
    return std::clamp(progress, 0, skin_steps(beach_id));
  }

  // Reveals one step at a time. If 1 step is shown and progress is 3, this call reveals step 1 and
  // a later refresh() reveals step 2. There is one slot for a reveal, so when several beaches are
  // ahead the last one takes it; the others keep their old count and stay due.
  void refresh() {
    settled.clear();
    for (unsigned b = 0; b < session.beaches_size(); ++b) {
      const std::string& beach_id = session.beach_at(b)->id();
      const int step = shown[beach_id];
      if (progress_of(beach_id) > step) start_reveal(beach_id, step);
    }
    for (const auto& [beach_id, steps] : shown)
      for (int n = 0; n < steps; ++n) settled[beach_id].push_back(load_render(step_path(beach_id, n) + "/normal"));
  }

  void start_reveal(const std::string& beach_id, int step) {
    appearing = std::make_shared<AppearingStep>();
    appearing->render = load_render(step_path(beach_id, step) + "/alpha");
    // Steps count from 0, so the number of steps shown is also the index of the next one.
    appearing->step = step;
    appearing->time_left = appearing->render->play_time();
    appearing->on_finished = [this, beach_id] { on_step_revealed(beach_id); };
    appearing->beach_id = beach_id;
  }

  void on_step_revealed(const std::string& beach_id) {
    settled[beach_id].push_back(load_render(step_path(beach_id, appearing->step) + "/normal"));
    shown[beach_id] = appearing->step + 1;
    // Only a flag, because this runs inside the on_finished function that "appearing" owns; a
    // reset here would destroy that function during its own call.
    appearing_done = true;
  }

  void update(float dt) {
    for (auto& [beach_id, renders] : settled)
      for (const Render& render : renders) render->update(dt);
    if (appearing_done) {
      appearing.reset();
      appearing_done = false;
    }
    if (!appearing || !appearing->render) return;
    appearing->render->update(dt);
    appearing->time_left -= dt;
    if (appearing->time_left > 0.0F) return;
    if (appearing->on_finished) appearing->on_finished();
    // The settled animation has taken over; without this draw() would paint the step twice until
    // the next update.
    appearing->render.reset();
  }

  void draw(Kite::Graphics& g) {
    for (auto& [beach_id, renders] : settled)
      for (const Render& render : renders) render->render(g);
    if (appearing && appearing->render) appearing->render->render(g);
  }

  core::Session& session;
  std::map<std::string, std::vector<Render>> settled;
  std::map<std::string, int> shown;
  std::shared_ptr<AppearingStep> appearing;
  bool appearing_done = false;
};

CampaignProgressControl::CampaignProgressControl(kite::Control& parent, core::Session& session)
    : kite::BasicStatic(parent, std::string()), impl_(std::make_unique<Impl>(session)) {
  set_input_transparent(true);
  // The steps are placed on the parent's coordinates.
  set_dimensions(parent.dimensions());
}

CampaignProgressControl::~CampaignProgressControl() = default;

void CampaignProgressControl::refresh() { impl_->refresh(); }

void CampaignProgressControl::update(float dt) { impl_->update(dt); }

void CampaignProgressControl::on_draw(Kite::Graphics& g) { impl_->draw(g); }

int CampaignProgressControl::shown_steps(const std::string& beach_id) const {
  // Uses find() because operator[] would add an entry for an unknown beach.
  const auto found = impl_->shown.find(beach_id);
  return found == impl_->shown.end() ? 0 : found->second;
}

int CampaignProgressControl::settled_steps(const std::string& beach_id) const {
  const auto found = impl_->settled.find(beach_id);
  return found == impl_->settled.end() ? 0 : static_cast<int>(found->second.size());
}

int CampaignProgressControl::appearing_step() const {
  return impl_->appearing && impl_->appearing->render ? impl_->appearing->step : -1;
}

const std::string& CampaignProgressControl::appearing_beach() const {
  // Gives the returned reference something that lives on when there is no reveal.
  static const std::string none;
  return impl_->appearing ? impl_->appearing->beach_id : none;
}

}  // namespace corva::tidewell::gui

#include "gui/screens/PerksScreen.hpp"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/PerkKind.hpp"
#include "core/PerkSettings.hpp"
#include "core/PerksSettings.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "corva/Exception.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/ImageCheckButton.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StaticString.hpp"
#include "corva/kite/screens/StringPushButton.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/TextTooltip.hpp"
#include "corva/math/random.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/controllers/TutorialRequests.hpp"
#include "gui/controls/Animation3dCheckButton.hpp"
#include "gui/controls/CustomAnimation3dButton.hpp"
#include "gui/controls/PerkButtonView.hpp"
#include "gui/controls/PerkSliderView.hpp"
#include "gui/controls/PerkViewBase.hpp"
#include "gui/controls/TutorialSubjects.hpp"
#include "gui/controls/TutorialViewerController.hpp"
#include "gui/controls/current_campaign_player.hpp"
#include "gui/controls/perk_steps.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/common/RefusalLine.hpp"
#include "gui/common/gui_utils.hpp"

namespace corva::tidewell::gui {

namespace {

const std::string skin_id = "root/perks-screen";
const std::string button_style = "root/text-buttons/menu";
constexpr float tutorial_delay_seconds = 0.5F;

using Box = math::Rectangle2<int>;

}  // namespace

class PerksScreen::Impl {
 public:
  using Creator = std::function<std::shared_ptr<PerkViewBase>(Impl&, const core::PerkSettings&)>;

  explicit Impl(PerksScreen& owner)
      : screen(owner),
        session(owner.session_controller().session()),
        ok(owner.control(), skin_id + "/ok", button_style, skin_id + "/ok"),
        play(owner.control(), skin_id + "/play", button_style, skin_id + "/play"),
        experience(owner.control(), skin_id + "/experience"),
        auto_adjustment(owner.control(), skin_id + "/auto-adjustment"),
        auto_adjustment_label(&owner.control(), skin_id + "/auto-adjustment-string",
                              skin_id + "/auto-adjustment-string", kite::lang_property_manager_id,
                              kite::common_property_manager_id),
        refusal_line(skin_id + "/refusal") {
    experience.center_text();
    experience_background.set_image(kite::properties_skin()->node_image(skin_id + "/experience-background"));
    experience_background.set_dimensions(experience_background.image_dimensions());
    holders.push_back(create_spot_position_holder(experience_background, {0, 0}, skin_id + "/experience-background",
                                                  kite::common_property_manager_id));
    ok.set_on_click([this] { leave(close_handler); });
    play.set_on_click([this] { leave(play_handler); });
    if (const auto campaign = current_campaign_player(session)) {
      auto_adjustment.set_checked(campaign->perks_auto_adjustment());
    }
    auto_adjustment.set_on_toggle([this](bool on) {
      if (const auto campaign = current_campaign_player(session)) campaign->set_perks_auto_adjustment(on);
    });
    build_perk_views();
    keep_tooltips_clear();
    owner.control().add_child(refusal_line);
    show_experience();
    tell_tutorial_subjects();
  }

  // The card goes: a balloon or a tooltip that outlives it asks it nothing more.
  ~Impl() {
    *tutorial_subjects = TutorialSubjects{};
    for (const auto& view : perk_views) {
      if (const auto tooltip = view->tooltip()) tooltip->set_clear_areas({});
    }
  }

  void tell_tutorial_subjects() {
    const auto viewer = TutorialViewerController::installed_in(session.tutorial_manager());
    if (!viewer) return;
    tutorial_subjects->subject = [this](const std::string& action, const logic::Obj*) {
      return tutorial_arrow_subjects(action);
    };
    tutorial_subjects->targets = [this] { return tutorial_targets(); };
    tutorial_subjects->essentials = [this] { return tutorial_essentials(); };
    // The pluses and switches stand close in rows: a balloon by a plus may
    // reach past the card's edge to leave the prices free.
    tutorial_subjects->crowded_card(screen.control(), {0, 0, screen.screen_system().screen_width(),
                                                       screen.screen_system().screen_height()});
    viewer->add_card_subjects(tutorial_subjects);
  }

  // "Click a plus" points at the plus of a perk the stars buy a step of,
  // "Click a switch" at such a switch (any such will do), the saving hint at
  // the stars, the hints after a purchase at Play.
  std::vector<Box> tutorial_arrow_subjects(const std::string& action) const {
    if (action == "perks-screen-activated") return affordable_perk_buttons(false);
    if (action == "perks-screen-activated-switch") return affordable_perk_buttons(true);
    if (action == "perks-screen-activated-saving") return {screen_box(experience)};
    if (action == "perk-increased" || action == "perk-increased-all-spent") return {screen_box(play)};
    return {};
  }

  std::vector<Box> affordable_perk_buttons(bool switches) const {
    std::vector<Box> buttons;
    for (const auto& view : perk_views) {
      const core::PerkKind kind = view->perk_settings().kind();
      if (is_switch_perk(kind) != switches || is_full(kind) || purchase_cost(kind) > current_experience()) continue;
      if (const auto* slider = dynamic_cast<const PerkSliderView*>(view.get())) buttons.push_back(screen_box(slider->plus_button()));
      if (const auto* button = dynamic_cast<const PerkButtonView*>(view.get())) buttons.push_back(screen_box(button->check_button()));
    }
    return buttons;
  }

  // OK and Play, the stars and what each perk costs; round the card, the
  // counters of the screen under it.
  std::vector<Box> tutorial_essentials() const {
    std::vector<Box> essentials{screen_box(ok), screen_box(play), screen_box(experience)};
    for (const auto& view : perk_views)
      if (view->price_label().is_visible()) essentials.push_back(screen_box(view->price_label()));
    if (counters != nullptr && counters->is_visible()) essentials.push_back(screen_box(*counters));
    return essentials;
  }

  // Every button of the card, the prices and the stars.
  std::vector<Box> tutorial_targets() const {
    std::vector<Box> targets = tutorial_essentials();
    targets.push_back(screen_box(auto_adjustment));
    for (const auto& view : perk_views) {
      if (const auto* slider = dynamic_cast<const PerkSliderView*>(view.get())) {
        targets.push_back(screen_box(slider->plus_button()));
        targets.push_back(screen_box(slider->icon_button()));
      }
      if (const auto* button = dynamic_cast<const PerkButtonView*>(view.get())) {
        targets.push_back(screen_box(button->check_button()));
        targets.push_back(screen_box(button->price_button()));
      }
    }
    return targets;
  }

  // Without a player's campaign there is no beach to show the perks of.
  void build_perk_views() {
    if (!current_campaign_player(session)) return;
    const std::string beach = session.current_beach_id();
    const core::PerksSettings& perks = session.beach(beach)->perks_settings();
    std::vector<core::PerkSettings> list(perks.size());
    list.resize(perks.copy_to(list.data(), static_cast<unsigned>(list.size())));
    for (const core::PerkSettings& perk : list) {
      auto view = create_perk(perk);
      const core::PerkKind kind = perk.kind();
      view->set_on_refused([this, kind] { refuse(kind); });
      screen.control().add_child(*view);
      holders.push_back(create_control_position_holder(
          *view, skin_id + "/perks/" + beach + "/" + core::name_of(perk.kind()), kite::common_property_manager_id));
      perk_views.push_back(std::move(view));
    }
  }

  // Every perk's tooltip leaves the card readable under it, and wraps
  // narrow enough to stand between the columns of prices, beside its row.
  void keep_tooltips_clear() {
    const int text_width = kite::skin()->float_value(skin_id, "tooltip_text_width");
    for (const auto& view : perk_views) {
      const auto tooltip = view->tooltip();
      if (!tooltip) continue;
      tooltip->set_clear_areas([this](const math::Point2<int>& pointer) { return tooltip_clear_areas(pointer); });
      if (const auto text = std::dynamic_pointer_cast<kite::TextTooltip>(tooltip)) text->set_max_width(text_width);
    }
  }

  // No tooltip of the card covers the stars, the line under them, a price,
  // nor the button the pointer is on.
  std::vector<Box> tooltip_clear_areas(const math::Point2<int>& pointer) const {
    const auto root = screen.control().absolute_position();
    const auto plate = experience_background.position();
    const Box stars({root.x + plate.x, root.y + plate.y}, experience_background.dimensions());
    std::vector<Box> boxes{stars, screen_box(refusal_line)};
    for (const auto& view : perk_views) {
      boxes.push_back(screen_box(view->price_label()));
      for (const kite::Control* button : view->purchase_buttons())
        if (screen_box(*button).contains(pointer)) boxes.push_back(screen_box(*button));
    }
    return boxes;
  }

  std::shared_ptr<PerkViewBase> create_perk(const core::PerkSettings& perk) {
    const auto& table = creators();
    const auto creator = table.find(static_cast<int>(perk.kind()));
    if (creator == table.end()) raise_runtime_error(CORVA_HERE, "Attempt to create non-existent perk creator");
    return creator->second(*this, perk);
  }

  static const std::map<int, Creator>& creators() {
    static const std::map<int, Creator> table = [] {
      std::map<int, Creator> made;
      for (int kind = 0; kind < core::perk_kind_count; ++kind) {
        made[kind] = is_switch_perk(static_cast<core::PerkKind>(kind)) ? &Impl::make_button : &Impl::make_slider;
      }
      return made;
    }();
    return table;
  }

  std::shared_ptr<PerkViewBase> make_slider(const core::PerkSettings& perk) {
    auto view = std::make_shared<PerkSliderView>(session, perk);
    const core::PerkKind kind = perk.kind();
    view->set_on_decrease([this, kind] { lower(kind); });
    view->set_on_increase([this, kind] { raise(kind, true); });
    return view;
  }

  std::shared_ptr<PerkViewBase> make_button(const core::PerkSettings& perk) {
    auto view = std::make_shared<PerkButtonView>(session, perk);
    const core::PerkKind kind = perk.kind();
    view->set_on_perk_toggled([this, kind](bool bought) {
      if (bought) {
        raise(kind, true);
      } else {
        lower(kind);
      }
    });
    return view;
  }

  const core::PerkSettings& settings_of(core::PerkKind kind) const {
    return session.beach(session.current_beach_id())->perks_settings().perk_settings(kind);
  }

  // One purchase, paid: a step of a slider, the whole of a switch, at the
  // price its view shows. A full perk or too little experience changes
  // nothing: the views normally prevent both, but a step is never given
  // away nor charged for nothing.
  bool raise(core::PerkKind kind, bool tell_tutorial) {
    const auto campaign = current_campaign_player(session);
    if (!campaign) return false;
    const auto& perk = settings_of(kind);
    const std::string beach = session.current_beach_id();
    const float value = campaign->perk_value(beach, kind);
    const int page_size = perk_page_size(perk);
    const int steps = perk_steps(value, page_size);
    const int cost = perk_purchase_cost(perk, value);
    if (steps >= page_size || campaign->decor_experience(beach) < cost) return false;
    change_perk(*campaign, kind, is_switch_perk(kind) ? page_size : steps + 1, -cost);
    refusal_line.clear();
    if (tell_tutorial) {
      session.tutorial_manager().raise_perk_selected();
      tell_purchase();
    }
    return true;
  }

  // The hint after a purchase says whether the stars buy more: it holds
  // while that stays so.
  void tell_purchase() {
    const auto buys_more = [this] { return can_buy_any(true) || can_buy_any(false); };
    const bool more = buys_more();
    tutorial_requests.ask(more ? "perk-increased" : "perk-increased-all-spent",
                          [buys_more, more] { return buys_more() == more; });
  }

  // Whether the experience buys a purchase of a switch (or of a slider)
  // that is not yet full.
  bool can_buy_any(bool switches) const {
    for (const auto& view : perk_views) {
      const core::PerkKind kind = view->perk_settings().kind();
      if (is_switch_perk(kind) == switches && !is_full(kind) && purchase_cost(kind) <= current_experience())
        return true;
    }
    return false;
  }

  // The tutorial's call as the card opens speaks only of what the player
  // can do: a slider's step (its plus), a switch, or nothing yet.
  std::string opening_tutorial_action() const {
    if (can_buy_any(false)) return "perks-screen-activated";
    return can_buy_any(true) ? "perks-screen-activated-switch" : "perks-screen-activated-saving";
  }

  // A click on a closed plus or switch says why it bought nothing, while
  // that still holds.
  void refuse(core::PerkKind kind) {
    if (is_full(kind) || purchase_cost(kind) <= current_experience()) return;
    refusal_line.show(skin_id + "/not-enough-stars");
  }

  // One purchase back, refunded: a step of a slider, what a switch was
  // paid; nothing below 0 is refunded.
  void lower(core::PerkKind kind) {
    const auto campaign = current_campaign_player(session);
    if (!campaign) return;
    const auto& perk = settings_of(kind);
    const float value = campaign->perk_value(session.current_beach_id(), kind);
    const int steps = perk_steps(value, perk_page_size(perk));
    if (steps <= 0) return;
    if (is_switch_perk(kind)) return change_perk(*campaign, kind, 0, perk_switch_paid(perk, value));
    change_perk(*campaign, kind, steps - 1, perk_step_cost(perk));
  }

  void change_perk(core::CampaignPlayer& campaign, core::PerkKind kind, int steps, int experience_change) {
    const std::string beach = session.current_beach_id();
    campaign.set_perk_value(beach, kind, perk_value_of_steps(steps, perk_page_size(settings_of(kind))));
    campaign.add_decor_experience(beach, experience_change);
    show_experience();
  }

  int current_experience() const { return current_decor_experience(session); }

  void show_experience() { experience.set_text(std::to_wstring(current_experience())); }

  // Spends what is left on perks drawn at random, pass after pass, until
  // every perk on offer is full or costs more than what is left.
  void auto_adjust_perks() {
    const auto campaign = current_campaign_player(session);
    if (!campaign || !campaign->perks_auto_adjustment()) return;
    const core::PerksSettings& perks = session.beach(session.current_beach_id())->perks_settings();
    std::vector<core::PerkKind> candidates;
    for (int kind = 0; kind < core::perk_kind_count; ++kind) {
      const auto perk_kind = static_cast<core::PerkKind>(kind);
      if (perks.has(perk_kind) && purchase_cost(perk_kind) <= current_experience()) candidates.push_back(perk_kind);
    }
    while (!candidates.empty()) run_adjustment_pass(candidates);
  }

  void run_adjustment_pass(std::vector<core::PerkKind>& candidates) {
    math::random_shuffle(candidates.begin(), candidates.end());
    for (auto kind = candidates.begin(); kind != candidates.end();) {
      if (purchase_cost(*kind) > current_experience()) {
        candidates.erase(kind);
        return;
      }
      if (is_full(*kind)) {
        kind = candidates.erase(kind);
      } else {
        raise(*kind, false);
        ++kind;
      }
    }
  }

  int purchase_cost(core::PerkKind kind) const {
    return perk_purchase_cost(settings_of(kind), current_perk_value(session, settings_of(kind)));
  }

  bool is_full(core::PerkKind kind) const {
    const auto campaign = current_campaign_player(session);
    const int page_size = perk_page_size(settings_of(kind));
    return perk_steps(campaign->perk_value(session.current_beach_id(), kind), page_size) >= page_size;
  }

  void leave(const std::function<void()>& handler) {
    auto_adjust_perks();
    // A copy, so that a handler that replaces itself is not destroyed while it runs.
    if (const std::function<void()> run = handler) run();
  }

  void update(float dt) {
    for (const auto& view : perk_views) view->update(dt);
    refusal_line.advance(dt);
    tutorial_requests.update();
    if (tutorial_delay <= 0.0F) return;
    tutorial_delay -= dt;
    if (tutorial_delay <= 0.0F) tutorial_requests.ask(opening_tutorial_action());
  }

  PerksScreen& screen;
  core::Session& session;
  std::function<void()> close_handler;
  std::function<void()> play_handler;
  kite::StringPushButton ok;
  kite::StringPushButton play;
  kite::StaticString experience;
  kite::ImageSpot experience_background;
  std::vector<std::shared_ptr<properties::PropertyHolder>> holders;
  std::vector<std::shared_ptr<PerkViewBase>> perk_views;
  kite::ImageCheckButton auto_adjustment;
  kite::TextSpotProp auto_adjustment_label;
  RefusalLine refusal_line;
  float tutorial_delay = 0.0F;
  // The card's hints, asked again while another shows.
  TutorialRequests tutorial_requests{session};
  // Shared with the tutorial's balloons over the card.
  std::shared_ptr<TutorialSubjects> tutorial_subjects = std::make_shared<TutorialSubjects>();
  const kite::Control* counters = nullptr;
};

PerksScreen::PerksScreen(ScreenSystem& system)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this)) {}

PerksScreen::~PerksScreen() = default;

void PerksScreen::set_close_handler(Handler handler) { impl_->close_handler = std::move(handler); }

void PerksScreen::set_play_handler(Handler handler) { impl_->play_handler = std::move(handler); }

void PerksScreen::keep_in_view(const kite::Control& counters) { impl_->counters = &counters; }

void PerksScreen::on_activated() {
  BasicModalScreen::on_activated();
  if (impl_->current_experience() > 0) impl_->tutorial_delay = tutorial_delay_seconds;
}

void PerksScreen::calculate() {
  BasicModalScreen::calculate();
  impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0F);
}

void PerksScreen::on_draw(Kite::Graphics& g) {
  BasicModalScreen::on_draw(g);
  impl_->experience_background.draw(&g);
  impl_->auto_adjustment_label.spot().draw(&g);
}

void PerksScreen::on_escape() { impl_->leave(impl_->close_handler); }

kite::StringPushButton& PerksScreen::ok_button() const { return impl_->ok; }

kite::StringPushButton& PerksScreen::play_button() const { return impl_->play; }

kite::StaticString& PerksScreen::experience() const { return impl_->experience; }

kite::ImageCheckButton& PerksScreen::auto_adjustment_box() const { return impl_->auto_adjustment; }

kite::StaticString& PerksScreen::refusal_line() const { return impl_->refusal_line; }

const std::vector<std::shared_ptr<PerkViewBase>>& PerksScreen::perk_views() const { return impl_->perk_views; }

}  // namespace corva::tidewell::gui

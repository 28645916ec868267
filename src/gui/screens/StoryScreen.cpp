/*
 * Drives a story from calculate: each tick first makes sure the animation is loaded, then builds
 * the comic once, watches for its end, switches to the next story if one is set, and ends through
 * on_click and finish. While the animation loads, a modal waiting screen lies above and is popped
 * when the comic is built. The state sits in the Impl, where the finished flag lets the creator's
 * handler run only once. Animations come from the shared StoryAnimations cache and are unloaded
 * when the screen is destroyed.
 */
#include "gui/screens/StoryScreen.hpp"

#include <ostream>
#include <utility>

#include "animation/AnimationRender.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/Session.hpp"
#include "core/data_paths.hpp"
#include "corva/Exception.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/FakeDrawingControl.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/TextRenderControl.hpp"
#include "corva/kite/screens/TextSpot.hpp"
#include "corva/kite/screens/TextSpotProp.hpp"
#include "corva/kite/screens/phrase_file.hpp"
#include "engine/Graphics.hpp"
#include "gui/characters/StoryAnimations.hpp"
#include "gui/controllers/MusicEngine.hpp"
#include "gui/controls/DummyAnyKeyScreenControl.hpp"
#include "gui/screens/FontLoader.hpp"
#include "gui/screens/ScreenChangeLoadingScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "gui/common/story_file_path.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.StoryScreen", log_channel_error, 0);

const std::string skin_id = "root/story";

// Needs the cache to exist; the destructor, which allows for its absence, asks for the instance
// itself.
StoryAnimations& story_animations() { return *StoryAnimations::instance(); }

// Called on every tick of the wait, so a path already loaded or loading is not requested again.
void load_unless_requested(const std::string& path) {
  StoryAnimations& cache = story_animations();
  if (!cache.is_loaded(path) && !cache.is_loading(path)) cache.load(path);
}

}  // namespace

class StoryScreen::Impl {
 public:
  Impl(StoryScreen& screen, const std::string& story_id)
      : screen(screen),
        any_key(screen.control()),
        info_string(&screen.control(), skin_id + "/info-string", skin_id + "/info-string",
                    kite::lang_property_manager_id, kite::common_property_manager_id),
        story_path(story_file_path(story_id)) {
    info_string.spot().hide();
    place_over_screen(any_key);
    any_key.set_on_any_key([this] { on_click(); });
    place_over_screen(overlay);
    overlay.set_draw_function([this](Kite::Graphics* g) { draw_overlay(*g); });
    if (top_animation_enabled()) load_top_animation();
  }

  void place_over_screen(kite::Control& control) const {
    control.set_position({0, 0});
    control.set_dimensions(screen.control().dimensions());
  }

  // The profile is checked before the level is asked for. No profile, no level or a level with the
  // setting off all mean no top animation.
  bool top_animation_enabled() const {
    const core::Session& session = screen.session_controller().session();
    if (!session.has_current_profile()) return false;
    const auto level = session.current_level();
    return level && level->common_settings().level_story_top_animation_enabled();
  }

  void load_top_animation() {
    kite::Skin& skin = *kite::properties_skin();
    const std::string path = skin.value(skin_id + "/top-animation", "path", "");
    if (!path.empty()) top_animation.set_animation(skin.get_a3d_animation(core::data_path(path)));
  }

  void update(float dt) {
    // A story without a file never builds a comic; on_activated finishes it instead.
    if (story_path.empty()) return;
    if (!story_animations().is_loaded(story_path)) {
      wait_for_story();
      return;
    }
    if (!comic) create_comic();
    if (comic_finished()) {
      // A story that has played out ends the same way as a clicked one, and finish ignores the
      // repeats of later ticks.
      if (next_story_path.empty()) return on_click();
      // Until the next story has loaded, the finished comic stays in place and this test runs
      // again on each tick.
      if (!next_render && story_animations().is_loaded(next_story_path)) start_next_story();
    }
    if (next_render) {
      next_render->update(dt);
      if (next_render->is_finished()) return on_click();
    }
    info_string.update(dt);
    top_animation.update(dt);
  }

  void wait_for_story() {
    load_unless_requested(story_path);
    // The waiting screen goes up once; without the flag each tick of the wait would stack another.
    if (waiting_shown) return;
    SessionControllerBase& controller = screen.session_controller();
    controller.show_modal(
        create_screen_change_loading_screen(screen.screen_system(), controller.change_screen_context()));
    waiting_shown = true;
  }

  void create_comic() {
    auto fonts = std::make_shared<FontLoader>();
    comic = std::make_shared<kite::TextRenderControl>(fonts);
    // The fallback font comes from the comic, so it can be set only after the comic has been made
    // with the loader.
    fonts->set_fallback_font(comic->default_font());
    comic->load_phrases_from(kite::phrase_file_path(story_path));
    if (auto animation = story_animations().animation(story_path)) {
      comic->set_animation(std::move(animation));
    } else {
      error_channel << "Story animation could not be loaded: " << story_path << std::endl;
    }
    kite::ScreenControl& root = screen.control();
    root.add_child(*comic);
    root.add_child(overlay);
    place_over_screen(*comic);
    comic_render = comic->animation();
    if (waiting_shown) {
      // Set before the pop, so anything the pop triggers already sees the waiting as over.
      waiting_closed = true;
      screen.screen_system().pop_screen();
    }
    // The next story is requested here, so set_next_story has to be called before the comic is
    // built. It can then load while the first one plays.
    if (!next_story_path.empty()) load_unless_requested(next_story_path);
  }

  // A story whose animation did not load has nothing to play: it counts as
  // played, so that it cannot hold the player on a black screen.
  bool comic_finished() const { return !comic_render || comic_render->is_finished(); }

  void start_next_story() {
    next_render = std::make_shared<kite::a3d::AnimationRender>();
    next_render->set_animation(story_animations().animation(next_story_path));
    // Taken off the screen so that the next story, drawn by on_draw, plays alone. The object
    // itself is kept, since on_click does nothing without a comic.
    comic->remove_from_parent();
  }

  // Every way the story ends: a click or the space bar once the comic
  // exists, the end of the comic or of the next story.
  void on_click() {
    // Clicks before the comic exists are dropped, so a handler that pops the top screen cannot
    // take the waiting screen in place of the story.
    if (!on_finish || !comic) return;
    if (waiting_shown && !waiting_closed) {
      raise_runtime_error(CORVA_HERE, "StoryScreen. ScreenChanger invariant failed");
    }
    finish();
  }

  // The handler runs once: it pops the screen, and until that pop is done
  // further clicks and ticks must not pop the screens beneath.
  void finish() {
    if (finished || !on_finish) return;
    finished = true;
    // Copied, so the call survives a handler that replaces or frees on_finish.
    const std::function<void()> handler = on_finish;
    handler();
  }

  void draw_overlay(Kite::Graphics& g) {
    if (top_animation.has_animation()) top_animation.render(g);
    info_string.spot().draw(&g);
  }

  StoryScreen& screen;
  DummyAnyKeyScreenControl any_key;
  kite::FakeDrawingControl overlay;
  kite::TextSpotProp info_string;
  std::string story_path;
  std::function<void()> on_finish;
  std::shared_ptr<kite::TextRenderControl> comic;
  std::shared_ptr<kite::a3d::AnimationRender> comic_render;
  bool waiting_shown = false;
  bool waiting_closed = false;
  bool finished = false;
  std::string next_story_path;
  std::shared_ptr<kite::a3d::AnimationRender> next_render;
  kite::a3d::AnimationRender top_animation;
};

StoryScreen::StoryScreen(ScreenSystem& system, const std::string& story_id)
    : BasicModalScreen(system, skin_id), impl_(std::make_unique<Impl>(*this, story_id)) {}

// The cache may be gone by now, so a null instance is allowed. Both paths are unloaded, even that
// of a next story that never played.
StoryScreen::~StoryScreen() {
  if (StoryAnimations* cache = StoryAnimations::instance()) {
    if (!impl_->story_path.empty()) cache->unload(impl_->story_path);
    if (!impl_->next_story_path.empty()) cache->unload(impl_->next_story_path);
  }
}

void StoryScreen::set_on_finish(std::function<void()> handler) { impl_->on_finish = std::move(handler); }

void StoryScreen::set_next_story(const std::string& story_id) { impl_->next_story_path = story_file_path(story_id); }

void StoryScreen::on_activated() {
  BasicModalScreen::on_activated();
  // finish is called directly because on_click ignores a story without a comic. The screen is
  // still used after the handler has popped it: a screen pushed through the controller is kept
  // until the controller's next update.
  if (impl_->story_path.empty()) impl_->finish();
  const core::Session& session = session_controller().session();
  if (session.has_current_profile() && session.is_first_level()) screen_system().music_engine().stop();
}

// The base's step (the fade-in) is not run: the story shows at once.
void StoryScreen::calculate() { impl_->update(static_cast<float>(screen_system().frame_time_ms()) / 1000.0f); }

// Black first, then the next story over it. The first comic is a child control and is not drawn
// here.
void StoryScreen::on_draw(Kite::Graphics& g) {
  const auto size = control().dimensions();
  g.SetColor(Kite::Color(0, 0, 0, 255));
  g.FillRect(0, 0, size.width - 1, size.height - 1);
  if (impl_->next_render) impl_->next_render->render(g);
}

const std::string& StoryScreen::story_path() const { return impl_->story_path; }

kite::TextRenderControl* StoryScreen::comic() const { return impl_->comic.get(); }

std::unique_ptr<StoryScreen> create_story_screen(ScreenSystem& system, const std::string& story_id) {
  return std::make_unique<StoryScreen>(system, story_id);
}

}  // namespace corva::tidewell::gui

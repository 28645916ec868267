/*
 * Loads a resource group while showing how far the loading has come. The screen's own group is
 * loaded at once in the constructor, on_shown starts the other one, and each draw then advances it
 * by the frame time and places the animation and the percentage by the progress. The calculate
 * step keeps requesting redraws, without which the loading would stand still. When loading ends,
 * the screen queues its own pop and calls the installed handler. An exception raised on the way is
 * stored during the draw and raised again from calculate or on detaching.
 */
#include "gui/screens/LoadingScreen.hpp"

#include <exception>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimationRender.hpp"
#include "core/data_paths.hpp"
#include "core/numbered_holders.hpp"
#include "corva/LogChannel.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/ResourceManager.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/AnimationSpot.hpp"
#include "corva/kite/screens/ImageSpot.hpp"
#include "corva/kite/screens/LoadingManager.hpp"
#include "corva/kite/screens/ScreenControl.hpp"
#include "corva/kite/screens/StringSpot.hpp"
#include "corva/math/random.hpp"
#include "engine/MemoryImage.hpp"
#include "gui/screens/ScreenSystem.hpp"

namespace corva::tidewell::gui {

namespace {

LogChannel error_channel("Main.LoadingScreen", log_channel_error, 0);

const std::string screen_path = "root/loading";
const char* const loaded_group = "Common";
const char* const own_group = "Loading";
constexpr float progress_frames_per_second = 15.0f;

// Colour, position, text and font of the node, sized to its text.
void init_text_spot(const std::string& node, kite::StringSpot& spot) {
  kite::Skin& skin = *kite::skin();
  spot.set_color(skin.color(node));
  spot.set_position(skin.position(node));
  spot.set_text(skin.text(node));
  spot.set_font(skin.font_by_id(node + "/font"));
  // Measured last, because the size depends on the text and the font set above.
  spot.set_dimensions(spot.text_dimensions());
}

// The frame strips the progress animation may show.
std::vector<std::string> progress_sprite_paths() {
  std::vector<std::string> paths;
  for (const std::string& node :
       core::numbered_holder_paths(kite::common_property_manager_id, screen_path + "/animation-progress/sprites/sprite.")) {
    kite::KitePropertyHolder holder(node, kite::common_property_manager_id);
    paths.push_back(holder.value_text("path", ""));
  }
  return paths;
}

// The water animation of the node, or nothing when it does not load.
std::shared_ptr<kite::a3d::AnimationRender> make_water_render(const std::string& node) {
  kite::Skin& skin = *kite::properties_skin();
  auto animation = skin.get_a3d_animation(core::data_path(skin.value(node, "path", "")));
  // The caller skips a null result, so one missing animation does not keep the others from
  // showing.
  if (!animation) return nullptr;
  auto render = std::make_shared<kite::a3d::AnimationRender>();
  render->set_animation(std::move(animation));
  const math::Point2<int> position = skin.position(node);
  render->set_position(static_cast<float>(position.x), static_cast<float>(position.y));
  return render;
}

}  // namespace

struct LoadingScreen::Impl {
  // The completion callback uses members that are constructed after the loading manager. That
  // works because loading is started only in on_shown, when the Impl is complete.
  explicit Impl(LoadingScreen& screen)
      : screen(screen),
        loading(*screen.screen_system().resource_manager(), loaded_group, [this] { on_loaded(); },
                kite::config_keys::screen_loading_tick.value()) {
    // Must come before the spots are set up, since their fonts and images are looked up right
    // after it.
    kite::skin()->load_resources(own_group);
    init_text_spot(screen_path + "/loading-title", title);
    init_text_spot(screen_path + "/loading-progress", percentage);
    create_progress_animation_and_logo();
    create_water_animations();
  }

  void create_progress_animation_and_logo() {
    const std::vector<std::string> candidates = progress_sprite_paths();
    // Checked before the draw of lots, whose upper bound would be -1 for an empty list.
    if (candidates.empty()) {
      error_channel << "No progress animation under " << screen_path << "/animation-progress/sprites" << std::endl;
    } else {
      show_progress_sprite(candidates[math::random_int(0, static_cast<int>(candidates.size()) - 1)]);
    }
    const std::string logo_node = screen_path + "/logo";
    logo_image = kite::skin()->node_image(logo_node);
    logo.set_image(logo_image);
    logo.set_position(kite::skin()->position(logo_node));
    logo.set_dimensions(logo.image_dimensions());
  }

  // A strip that does not load leaves the progress animation empty.
  void show_progress_sprite(const std::string& path) {
    progress_image = kite::properties_skin()->get_image(core::data_path(path));
    if (!progress_image) {
      error_channel << "Cannot load the progress animation " << path << std::endl;
      return;
    }
    // The spot gets a bare pointer; progress_image keeps the strip alive for it.
    progress.set_animation(progress_image.get());
    // The play time follows from the number of frames, so each strip runs at the same speed: 30
    // frames at 15 per second take 2 seconds.
    progress.set_play_time(static_cast<float>(progress.frames_count()) / progress_frames_per_second);
    progress.set_loop(true);
    progress.play();
  }

  void create_water_animations() {
    for (const std::string& node : core::numbered_holder_paths(kite::common_property_manager_id,
                                                               screen_path + "/water/animation.")) {
      if (auto render = make_water_render(node)) water.push_back(std::move(render));
    }
  }

  // Moves the animation along a horizontal line and puts the percentage to its left. Only the x of
  // the finish point counts; the height comes from the start point.
  void lay_out_progress() {
    kite::Skin& common = *kite::properties_skin();
    const float done = loading.progress();
    const math::Point2<int> start = common.position(screen_path + "/animation-progress/start");
    const math::Point2<int> finish = common.position(screen_path + "/animation-progress/finish");
    // With a start at 100, a finish at 500 and a quarter done, x is 400 * 0.25 + 100 = 200. A
    // frame of 40 by 20 is then centred on that point by placing its corner at x 180.
    const int x = static_cast<int>(static_cast<float>(finish.x - start.x) * done + static_cast<float>(start.x));
    const math::Point2<int> frame = progress.box_size();
    progress.set_position({x - frame.x / 2, start.y - frame.y / 2});

    // The cast cuts off the fraction, so 0.999 still reads 99% and 100% appears only when the
    // progress reaches 1.
    percentage.set_text(std::to_wstring(static_cast<int>(done * 100.0f)) + L"%");
    const math::Dimensions2<int> text = percentage.text_dimensions();
    percentage.set_dimensions(text);
    // Without a frame to show, the text keeps its place beside the point
    // where the animation would be.
    math::Rectangle2<float> box = progress.bounds();
    if (box.right <= box.left) {
      const math::Point2<float> point{static_cast<float>(x), static_cast<float>(start.y)};
      box = {point.x, point.y, point.x, point.y};
    }
    const int indent = kite::skin()->float_value(screen_path + "/loading-progress-indents", "indent_x");
    // For a box from 180 across and 290 to 310 down, a text of 30 by 16 and an indent of 10, the
    // text goes to 180 - 30 - 10 = 140 and 300 - 8 = 292, level with the middle of the animation.
    percentage.set_position({static_cast<int>(box.left) - text.width - indent,
                             (static_cast<int>(box.top) + static_cast<int>(box.bottom)) / 2 - text.height / 2});
  }

  void draw(Kite::Graphics& g) {
    // Drawn first, so that the water lies behind the rest. After a failure it is all that is
    // drawn, and loading is not advanced until the failure has been reported.
    for (const auto& render : water) render->render(g);
    if (failure) return;
    // Loading, and the completion that the last resource brings, run here.
    // A failure is kept for the next tick: raising inside the drawing would
    // leave the frame half drawn.
    try {
      loading.update(screen.screen_system().frame_time_ms());
      lay_out_progress();
    } catch (...) {
      failure = std::current_exception();
      return;
    }
    title.draw(&g);
    percentage.draw(&g);
    progress.draw(&g);
    logo.draw(&g);
  }

  // The pop is queued, so the screen draws this frame to its end.
  void on_loaded() {
    screen.screen_system().pop_screen();
    // If the handler throws, the pop is already queued and the exception ends up in the catch of
    // draw.
    if (on_loaded_handler) on_loaded_handler();
  }

  // Outside the drawing: a failure goes on to the program's error report.
  void report_failure() {
    // The exchange empties the slot before raising, so that the same failure is not reported again
    // when the screen is detached.
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
  }

  LoadingScreen& screen;
  kite::LoadingManager loading;
  std::function<void()> on_loaded_handler;
  std::exception_ptr failure;
  kite::StringSpot title;
  kite::StringSpot percentage;
  // Declared before the spot that points to it, so that it is destroyed after the spot.
  std::shared_ptr<Kite::MemoryImage> progress_image;
  kite::AnimationSpot progress;
  std::shared_ptr<Kite::MemoryImage> logo_image;
  kite::ImageSpot logo;
  std::vector<std::shared_ptr<kite::a3d::AnimationRender>> water;
};

LoadingScreen::LoadingScreen(ScreenSystem& system)
    : BasicScreen(system, screen_path), impl_(std::make_unique<Impl>(*this)) {}

// The counterpart of the loading in the Impl's constructor. The body runs before impl_ is
// destroyed, so the spots and images still exist at this point.
LoadingScreen::~LoadingScreen() { screen_system().resource_manager()->UnloadGroup(own_group); }

void LoadingScreen::on_shown() {
  BasicScreen::on_shown();
  impl_->loading.start();
}

void LoadingScreen::calculate() {
  BasicScreen::calculate();
  // Loading advances only in the drawing, so a frame without a redraw would bring no progress.
  control().request_redraw();
  const float dt = static_cast<float>(screen_system().frame_time_ms()) / 1000.0f;
  impl_->progress.update(dt);
  for (const auto& render : impl_->water) render->update(dt);
  // Comes last, as it leaves by an exception when a failure is stored.
  impl_->report_failure();
}

void LoadingScreen::on_draw(Kite::Graphics& g) { impl_->draw(g); }

void LoadingScreen::on_after_detach() {
  BasicScreen::on_after_detach();
  // A failure in the very frame that queued the pop may find no further calculate to report it, so
  // it is raised here at the latest.
  impl_->report_failure();
}

void LoadingScreen::set_on_loaded(std::function<void()> handler) { impl_->on_loaded_handler = std::move(handler); }

std::unique_ptr<LoadingScreen> create_loading_screen(ScreenSystem& system) {
  return std::make_unique<LoadingScreen>(system);
}

}  // namespace corva::tidewell::gui

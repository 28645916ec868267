// A frame of lantern-bay level 4 as the player's program makes it at the
// busiest moment of the level: one update of the application (the game
// screen, its level's logic, renderers and views, the in-game panel), then
// the whole screen drawn at 1024 × 768 as the widget manager draws it (the
// scene, the order balloons, the panel with the money, the task and the
// pause button) and presented into the game's window; on the software
// display and on the 3-D path. The game is the real application on the
// packed program folder, with a fresh profile, lantern-bay's first three
// levels passed and the buildings level 4 requires bought.
//
// The present goes to a real X window through SDL's x11 driver, into the
// window's own surface (shared memory), as the game presents on a machine
// without a graphics driver. Run it under a virtual X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/<dir>/bench/level_frame_bench
// Without an X server it refuses to run. The game shows at most one frame a
// refresh of the display and sleeps until the next one is due; the times are
// processor times, in which the sleep costs nothing.
//
// The crowd: the level is played by the game's own automatic player until
// the largest number of customers it ever has on the beach at once is there:
// 10, first at 81.6 s of game time and for 3.6 s, in a play at the game's
// step that the level completes at 282 s (the play of the golden trace
// tests/screens/golden/automatic_play_lantern-bay_4.txt, in frames of
// 0.05 s, has 10 at most too). The measured frames run on from there, the
// player still playing, while the 10 are all on the beach. Each run gets a
// game made again and played to that moment, so that every run times the
// same frames.
//
// The reference is pixman compositing the same pictures at the same places,
// then the same present: at the busiest moment one frame of the screen is
// drawn by the widget manager into an image that only records each draw (its
// picture, destination, transform, tint and blending; animations as their
// frame's textured triangles), and pixman replays the record onto a
// 1024 × 768 a8r8g8b8 image from premultiplied copies of the same pictures,
// which is copied into the surface of a window of the same size on the same
// X server and shown, as the game's frame is.
//
// The payment burst is the same crowded frame on the 3-D path while ten
// customers pay within the first second of the measured run: every tenth of
// a second a payment at a customer floats its money, flies its coins to the
// panel and bursts the item-taken particles, as a customer taking an item
// does; the rest of the run times the effects in flight and ending. Its
// ratio is to the same frames without payments: what the effects cost.
//
// The process's resident memory (VmRSS) is printed at the crowded moment of
// each display's first game: the whole game with its level loaded.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildingUpgrade.hpp"
#include "core/CampaignPlayer.hpp"
#include "core/LevelCommonSettings.hpp"
#include "core/LevelDescriptorBase.hpp"
#include "core/LevelInfo.hpp"
#include "corva/kite/ConfigDocument.hpp"
#include "corva/kite/config_keys.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/SoftwareSource.hpp"
#include "engine/Transform.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/desktop/GameDesktop.hpp"
#include "gui/renderers/BuildingRenderer.hpp"
#include "gui/renderers/DecorRenderer.hpp"
#include "gui/renderers/ParticlesRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/renderers/SpriteRenderer.hpp"
#include "gui/renderers/SubjectRenderer.hpp"
#include "gui/renderers/UmbrellaRenderer.hpp"
#include "gui/screens/GameScreen.hpp"
#include "gui/screens/LevelTaskScreen.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "logic/Customer.hpp"
#include "logic/CustomerOrder.hpp"
#include "logic/CustomerRouter.hpp"
#include "logic/CustomerWavesManager.hpp"
#include "logic/Game.hpp"
#include "logic/Seller.hpp"
#include "platform/ManualClock.hpp"
#include "platform/crt_random.hpp"
#include "platform/direct3d.hpp"
#include "platform/direct_draw_screen.hpp"
#include "platform/process.hpp"
#include "platform/sdl_window.hpp"
#include "platform/window.hpp"
#include "platform/window_messages.hpp"
#include "ratio_reporter.hpp"
#include "screens/own_screen_fixture.hpp"

namespace {

namespace core = corva::tidewell::core;
namespace gui = corva::tidewell::gui;
namespace logic = corva::tidewell::logic;

// Where pixman puts a pixel's centre; the triangles put it on whole coordinates.
constexpr double pixel_centre = 0.5;
constexpr int screen_width = 1024;
constexpr int screen_height = 768;
constexpr const char* beach = "lantern-bay";
constexpr unsigned level_index = 3;
// The most customers the automatic player has on the beach at once.
constexpr int busiest_crowd = 10;
// The level lasts about 300 s of game time under the automatic player.
constexpr float play_limit_seconds = 400.0f;
// Frames of one measured run: 3.4 s of game time at the game's step of
// 20 ms, within the 3.6 s the crowd is whole.
constexpr int frames_per_run = 170;
// Set-up frames of the screens before the level starts, at most.
constexpr int set_up_frames = 400;

enum class Display { software, direct3d };
enum class Payments { none, burst };
// Ten payments in a second, each worth five coins: few enough that the
// level's money target is not reached while it is measured.
constexpr float seconds_between_payments = 0.1f;
constexpr int payments_in_burst = 10;
constexpr int payment = 5;

const char* name_of(Display display) { return display == Display::software ? "software display" : "3-D path"; }

// The packed game on a real window of the display asked for, its level
// played by the automatic player to its busiest moment.
class LevelWorld : public screens_test::OwnScreenTest {
 public:
  LevelWorld(Display display, Payments payments) : display_(display), payments_(payments) {
    // Without profiles: every game of the process starts as the first.
    UsePackedGameWithoutThreads();
    // The screens' fade-ins end at their first drawn frame: the set-up
    // draws only the frames the level's start needs.
    Configure("screen", "fader_speed=\"1000\"");
    Configure("game", "user_emulator_enabled=\"true\"");
    // The fixtures ask for SDL's dummy driver; the frames go to the X server.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Only the tests keep a copy of what the 3-D path presents.
    platform::direct3d_driver().keep_presented_pictures = false;
    // The display asked for is set in the user's document once it is read
    // (the file beside the program serves only the first game of the
    // process), as the options screen leaves it.
    app = std::make_unique<screens_test::TestGameApp>(world.folder.path());
    app->load_config_documents();
    // The configuration files are named once a process, after the first
    // game's folder: each game reads its own folder's file again.
    corva::kite::sync_application_config(world.file("config/Coralvane.cfg.xml"));
    corva::kite::user_config().set<bool>("screen/@acceleration_3d", display == Display::direct3d);
    corva::kite::user_config().set<bool>("screen/@full_screen", false);
    corva::kite::config_keys::screen_full_screen.sync();
    app->Init();
    // As the application shows its window before its main loop.
    platform::show_window(app->mainWindow, platform::SW_SHOW);
    platform::set_focus(app->mainWindow);
    step_ms_ = static_cast<int>(screens().frame_time_ms());
    if (!start_level()) return;
    while (level_running() && crowd() < busiest_crowd && played_ < play_limit_seconds) step();
    crowded_at_ = played_;
    warmed_up_ = true;
    // The first draws make the tables and textures the pictures keep.
    for (int i = 0; i < 3; ++i) frame();
  }
  void TestBody() override {}

  Display display() const { return display_; }
  Payments payments() const { return payments_; }
  bool on_its_display() const { return app->Is3DAccelerated() == (display_ == Display::direct3d); }
  bool level_running() const {
    return level_ != nullptr && top<gui::GameScreen>() == level_ && level_->is_level_started();
  }
  bool crowded() const { return level_running() && crowd() >= busiest_crowd; }
  // A world serves one measured run.
  bool fresh() const { return played_ - crowded_at_ < 1.0f; }

  // One frame as the main loop makes it: an update, then the screen drawn and presented.
  void frame() {
    step();
    PresentFrame();
  }

  // The next frame's screen, drawn as the widget manager draws it onto the
  // display, onto another image.
  void draw_next_frame_onto(Kite::Image& target) {
    step();
    Kite::WidgetManager& widgets = *app->widgetManager;
    Kite::Image* screen = widgets.screenImage;
    widgets.screenImage = &target;
    widgets.DrawScreen();
    widgets.screenImage = screen;
  }

  void print_crowd() const {
    int buildings = 0, umbrellas = 0, decors = 0, sprites = 0, characters = 0;
    const gui::RendererManager& manager = desktop().renderer_manager();
    for (unsigned i = 0; i < manager.count(); ++i) {
      const gui::BasicRenderer* renderer = manager.renderer(i).get();
      buildings += dynamic_cast<const gui::BuildingRenderer*>(renderer) != nullptr;
      umbrellas += dynamic_cast<const gui::UmbrellaRenderer*>(renderer) != nullptr;
      decors += dynamic_cast<const gui::DecorRenderer*>(renderer) != nullptr;
      sprites += dynamic_cast<const gui::SpriteRenderer*>(renderer) != nullptr;
      characters += dynamic_cast<const gui::SubjectRenderer*>(renderer) != nullptr;
    }
    std::printf(
        "%s level %u on the %s after %.1f s of game time, one update of %d ms a frame: %u renderers (%d buildings, "
        "%d umbrellas, %d decors, %d sprites, %d characters)\n",
        beach, level_index + 1, name_of(display_), crowded_at_, step_ms_, manager.count(), buildings, umbrellas,
        decors, sprites, characters);
    print_customers();
    std::printf("  presented into the window's surface of %s; %s\n", window_surface().c_str(),
                platform::present_choice().reason.c_str());
    std::printf("  resident memory at the crowded frame: %.0f MB\n", resident_megabytes());
  }

  // VmRSS of /proc/self/status, 0 where it cannot be read.
  static double resident_megabytes() {
    std::ifstream status("/proc/self/status");
    std::string field;
    double kilobytes = 0;
    while (status >> field)
      if (field == "VmRSS:" && status >> kilobytes) break;
    return kilobytes / 1024;
  }

 private:
  // One update of the application at the game's step, as the main loop
  // runs it: the deferred window messages, then the update.
  void step() {
    static_cast<platform::ManualClock&>(platform::clock()).advance_ms(step_ms_);
    if (payments_ == Payments::burst && warmed_up_) pay_when_due();
    app->ProcessDeferredMessages();
    app->DoUpdateFrames();
    played_ += static_cast<float>(step_ms_) / 1000;
  }

  // As the campaign reaches the level: a fresh player, the levels before it
  // passed, the buildings it requires bought (the upgrades screen buys them
  // before it lets the level start); then the game screen, whose task card
  // is closed once it has faded in.
  bool start_level() {
    game_controller = screens().session_controller();
    controller = std::make_shared<screens_test::QuietSessionController>(*game_controller);
    screens().set_session_controller(controller);
    session().state_controller()->activate();
    // What the loading screen loads before any level: the texts' fonts.
    corva::kite::skin()->load_resources("Common");
    const auto profile = std::make_shared<core::Profile>("Bench");
    profiles().add(profile);
    session().set_current_profile(profile);
    session().init_new_profile(profile);
    open_level(*profile->find_property<core::CampaignPlayer>());
    buy_required_buildings();
    if (const auto& effect = screens().change_effect()) effect->set_enabled(false);
    platform::crt_srand(1);
    controller->change_screen(gui::create_game_screen(screens()));
    if (!frames_until([this] { return top<gui::LevelTaskScreen>() != nullptr; })) return false;
    frame();
    frame();
    Key(platform::VK_ESCAPE);
    return frames_until([this] {
      level_ = top<gui::GameScreen>();
      return level_ != nullptr && level_->is_level_started();
    });
  }

  void open_level(core::CampaignPlayer& player) {
    session().start_beach(beach);
    for (unsigned i = 0; i < level_index; ++i)
      player.set_level_state(beach, session().level(beach, i).level_id(), core::level_state_passed);
    player.set_level_state(beach, session().level(beach, level_index).level_id(), core::level_state_open);
    session().set_current_beach(beach);
  }

  void buy_required_buildings() {
    const core::LevelCommonSettings& settings = session().current_level()->common_settings();
    std::vector<std::string> required(settings.required_buildings_size());
    required.resize(settings.required_buildings(required.data(), static_cast<unsigned>(required.size())));
    std::vector<core::BuildingUpgrade> on_sale;
    session().available_building_upgrades(beach, on_sale);
    for (const core::BuildingUpgrade& offer : on_sale)
      if (std::ranges::find(required, offer.building_id()) != required.end())
        session().buy_building_upgrade(beach, offer);
  }

  bool frames_until(const std::function<bool()>& done) {
    for (int i = 0; i < set_up_frames && !done(); ++i) frame();
    return done();
  }

  gui::GameDesktop& desktop() const { return dynamic_cast<gui::GameDesktop&>(*level_->desktop()); }
  int crowd() const { return desktop().game().customer_waves_manager().present_count(); }
  std::vector<std::shared_ptr<logic::Customer>> present_customers() const {
    const logic::CustomerWavesManager& waves = desktop().game().customer_waves_manager();
    std::vector<std::shared_ptr<logic::Customer>> present(static_cast<std::size_t>(waves.present_count()));
    present.resize(static_cast<std::size_t>(waves.copy_present_customers(present.data(), waves.present_count())));
    return present;
  }

  // The size and layout of the game window's surface.
  std::string window_surface() const {
    SDL_Surface* surface = SDL_GetWindowSurface(platform::sdl_window(app->mainWindow));
    if (surface == nullptr) return "no surface";
    return std::to_string(surface->w) + " × " + std::to_string(surface->h) + " " +
           SDL_GetPixelFormatName(surface->format->format);
  }

  // A payment at the next present customer in turn, with the item-taken burst.
  void pay_when_due() {
    if (payments_made_ == payments_in_burst) return;
    since_payment_ += static_cast<float>(step_ms_) / 1000;
    if (since_payment_ < seconds_between_payments) return;
    since_payment_ -= seconds_between_payments;
    const std::vector<std::shared_ptr<logic::Customer>> present = present_customers();
    corva::math::Point2<int> at{screen_width / 2, screen_height / 2};
    if (!present.empty()) {
      const auto& payer = present[static_cast<std::size_t>(payments_made_) % present.size()];
      at = {static_cast<int>(payer->position().x), static_cast<int>(payer->position().y)};
    }
    ++payments_made_;
    desktop().add_money(payment, at);
    if (const auto particles = particles_renderer()) particles->emit("root/particles/item-taken", at);
  }

  std::shared_ptr<gui::ParticlesRenderer> particles_renderer() const {
    const gui::RendererManager& manager = desktop().renderer_manager();
    for (unsigned i = 0; i < manager.count(); ++i)
      if (auto found = std::dynamic_pointer_cast<gui::ParticlesRenderer>(manager.renderer(i))) return found;
    return nullptr;
  }

  void print_customers() const {
    logic::Game& game = desktop().game();
    const std::vector<std::shared_ptr<logic::Customer>> present = present_customers();
    int seated = 0, walking = 0, ordering = 0;
    for (const auto& customer : present) {
      seated += game.customer_router().lounge_of(customer) != nullptr;
      const auto walk = gui::subject_trajectory_controller(*customer);
      walking += walk && walk->is_moving();
      ordering += customer->order().unserved_count() > 0;
    }
    const auto seller_walk = gui::subject_trajectory_controller(*game.seller());
    std::printf(
        "  %zu customers on the beach: %d seated in their lounges, %d walking, %d with their order balloon shown; "
        "the seller %s\n",
        present.size(), seated, walking, ordering, seller_walk && seller_walk->is_moving() ? "walking" : "standing");
  }

  Display display_;
  Payments payments_;
  bool warmed_up_ = false;
  float since_payment_ = 0;
  int payments_made_ = 0;
  gui::GameScreen* level_ = nullptr;
  int step_ms_ = 20;
  float played_ = 0;
  float crowded_at_ = 0;
};

// One game at a time lives in the process: asking for the other display
// ends it. main ends the last one while the engine's statics still live.
std::unique_ptr<LevelWorld> current_world;

LevelWorld& world_for(Display display, Payments payments = Payments::none) {
  static bool printed[2] = {false, false};
  if (!current_world || current_world->display() != display || current_world->payments() != payments ||
      !current_world->fresh()) {
    current_world.reset();
    current_world = std::make_unique<LevelWorld>(display, payments);
    if (current_world->crowded() && !printed[static_cast<int>(display)]) {
      current_world->print_crowd();
      printed[static_cast<int>(display)] = true;
    }
  }
  return *current_world;
}

// Why the world cannot be measured, or null.
const char* unfit(const LevelWorld& level) {
  if (!level.on_its_display()) return "the display could not be made";
  if (!level.crowded()) return "the level never had its busiest crowd";
  return nullptr;
}

void BM_LevelFrame(benchmark::State& state, Display display, Payments payments) {
  LevelWorld& level = world_for(display, payments);
  if (const char* why = unfit(level)) {
    state.SkipWithError(why);
    return;
  }
  for (auto _ : state) level.frame();
  if (!level.crowded()) state.SkipWithError("the crowd thinned while it was measured");
}

// ---- The reference: the frame's draws recorded and replayed by pixman. ----

std::uint32_t premultiplied(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | scale(argb >> 16 & 0xFF) << 16 | scale(argb >> 8 & 0xFF) << 8 | scale(argb & 0xFF);
}

pixman_color_t pixman_color(const Kite::Color& color) {
  const auto channel = [&color](int c) { return static_cast<std::uint16_t>(c * color.alpha / 255 * 257); };
  return {channel(color.red), channel(color.green), channel(color.blue), static_cast<std::uint16_t>(color.alpha * 257)};
}

pixman_f_transform_t affine(double a, double b, double c, double d, double tx, double ty) {
  return {{{a, b, tx}, {c, d, ty}, {0, 0, 1}}};
}

// pixman's premultiplied copy of one of the game's images, taken once.
struct Texture {
  explicit Texture(Kite::MemoryImage& image) : width(image.mWidth), height(image.mHeight) {
    const std::uint32_t* bits = image.GetBits();
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int i = 0; i < width * height; ++i) pixels.push_back(premultiplied(bits[i]));
  }

  bool opaque(const Kite::Rect& rect) const {
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x)
        if (pixels[static_cast<std::size_t>(y) * width + x] >> 24 != 0xFF) return false;
    return true;
  }

  int width, height;
  std::vector<std::uint32_t> pixels;
};

// One pixman call of the replay: a rectangle of a texture (a view into its
// copy, with its own transform and filter) through an optional tint, or the
// texture through a run of triangles that share one texel map (untinted:
// pixman's triangles take no mask).
struct Composite {
  pixman_op_t op = PIXMAN_OP_OVER;
  pixman_image_t* source = nullptr;
  pixman_image_t* mask = nullptr;
  int source_x = 0, source_y = 0;
  Kite::Rect dest;
  std::vector<pixman_triangle_t> triangles;
};

struct ReplayCounts {
  int plain = 0, transformed = 0, triangle_runs = 0, triangles = 0, fills = 0, skipped = 0;
};

class FrameRecord {
 public:
  FrameRecord() = default;
  ~FrameRecord() {
    for (const Composite& c : composites_) {
      pixman_image_unref(c.source);
      if (c.mask != nullptr) pixman_image_unref(c.mask);
    }
  }
  FrameRecord(const FrameRecord&) = delete;
  FrameRecord& operator=(const FrameRecord&) = delete;

  void replay(pixman_image_t* screen) const {
    for (const Composite& c : composites_) {
      if (c.triangles.empty())
        pixman_image_composite32(c.op, c.source, c.mask, screen, c.source_x, c.source_y, 0, 0, c.dest.x, c.dest.y,
                                 c.dest.width, c.dest.height);
      else
        pixman_composite_triangles(c.op, c.source, screen, PIXMAN_a1, 0, 0, 0, 0, static_cast<int>(c.triangles.size()),
                                   c.triangles.data());
    }
  }

  // The rectangle of the source, untransformed, with its top left at (x, y).
  void plain(Kite::Image* source, Kite::Rect rect, int x, int y, const Kite::Rect& clip, const Kite::Color& color,
             int draw_mode) {
    if (Texture* texture = texture_of(source, rect)) plain(*texture, rect, x, y, clip, color, draw_mode);
  }

  // The rectangle of the source carried onto the screen by `placed` (from the
  // rectangle's own coordinates), cut to the clip.
  void transformed(Kite::Image* source, Kite::Rect rect, const pixman_f_transform_t& placed, const Kite::Rect& clip,
                   const Kite::Color& color, int draw_mode, bool filtered) {
    if (Texture* texture = texture_of(source, rect))
      transformed(*texture, rect, placed, clip, color, draw_mode, filtered);
  }

  // Textured triangles moved by (x, y), in runs that share one texel map. A
  // run that covers an upright rectangle (a picture's quad) is composited as
  // that rectangle, as pixman would be asked to draw a picture; other runs go
  // through pixman's triangles.
  void triangles(Kite::Image* texture_image, const Kite::TriVertex (*corners)[3], int count, float x, float y,
                 const Kite::Color& color, int draw_mode, bool filtered) {
    float u_offset = 0, v_offset = 0, u_scale = 1, v_scale = 1;
    Kite::Image* resolved = Kite::ResolveTexture(texture_image, u_offset, v_offset, u_scale, v_scale);
    Kite::Rect whole(0, 0, resolved != nullptr ? resolved->mWidth : 0, resolved != nullptr ? resolved->mHeight : 0);
    Texture* texture = texture_of(resolved, whole);
    if (texture == nullptr) return;
    std::vector<TriangleRun> runs;
    for (int i = 0; i < count; ++i) {
      double px[3], py[3], tu[3], tv[3];
      for (int k = 0; k < 3; ++k) {
        px[k] = corners[i][k].x + x + pixel_centre;
        py[k] = corners[i][k].y + y + pixel_centre;
        tu[k] = (corners[i][k].u * u_scale + u_offset) * texture->width;
        tv[k] = (corners[i][k].v * v_scale + v_offset) * texture->height;
      }
      if (runs.empty() || !map_fits(runs.back().map, px, py, tu, tv)) {
        pixman_f_transform_t map;
        if (!texel_map(px, py, tu, tv, map)) continue;
        runs.emplace_back().map = map;
      }
      runs.back().add(px, py);
      ++counts_.triangles;
    }
    for (TriangleRun& run : runs) {
      if (!upright_rectangle(*texture, run, color, draw_mode, filtered))
        add_triangles(*texture, whole, std::move(run), draw_mode, filtered);
    }
  }

  void fill(const Kite::Rect& rect, const Kite::Color& color, int draw_mode) {
    const Kite::Rect dest = rect.Intersection(screen_);
    if (dest.width <= 0 || dest.height <= 0) return;
    const pixman_color_t solid = pixman_color(color);
    Composite c;
    c.op = draw_mode == 1 ? PIXMAN_OP_ADD : color.alpha >= 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    c.source = pixman_image_create_solid_fill(&solid);
    c.dest = dest;
    composites_.push_back(std::move(c));
    ++counts_.fills;
  }

  void skip() { ++counts_.skipped; }
  const ReplayCounts& counts() const { return counts_; }

 private:
  // Triangles that share one texel map, with their area and bounds on the screen.
  struct TriangleRun {
    pixman_f_transform_t map;
    std::vector<pixman_triangle_t> triangles;
    double area = 0, left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;

    void add(const double* px, const double* py) {
      pixman_triangle_t triangle;
      pixman_point_fixed_t* points[3] = {&triangle.p1, &triangle.p2, &triangle.p3};
      for (int k = 0; k < 3; ++k) {
        *points[k] = {pixman_double_to_fixed(px[k]), pixman_double_to_fixed(py[k])};
        left = std::min(left, px[k]);
        right = std::max(right, px[k]);
        top = std::min(top, py[k]);
        bottom = std::max(bottom, py[k]);
      }
      area += std::abs((px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0])) / 2;
      triangles.push_back(triangle);
    }
  };

  void plain(Texture& texture, const Kite::Rect& rect, int x, int y, const Kite::Rect& clip, const Kite::Color& color,
             int draw_mode) {
    const Kite::Rect dest = Kite::Rect(x, y, rect.width, rect.height).Intersection(clip).Intersection(screen_);
    if (dest.width <= 0 || dest.height <= 0) return;
    Composite c = tinted(color, draw_mode);
    c.source = view(texture, rect);
    if (c.op == PIXMAN_OP_OVER && c.mask == nullptr && texture.opaque(rect)) c.op = PIXMAN_OP_SRC;
    c.source_x = dest.x - x;
    c.source_y = dest.y - y;
    c.dest = dest;
    composites_.push_back(std::move(c));
    ++counts_.plain;
  }

  void transformed(Texture& texture, const Kite::Rect& rect, const pixman_f_transform_t& placed,
                   const Kite::Rect& clip, const Kite::Color& color, int draw_mode, bool filtered) {
    pixman_f_transform_t back;
    if (!pixman_f_transform_invert(&back, &placed)) return;
    const Kite::Rect dest = bounds(placed, rect).Intersection(clip).Intersection(screen_);
    if (dest.width <= 0 || dest.height <= 0) return;
    Composite c = tinted(color, draw_mode);
    c.source = view(texture, rect);
    set_transform(c.source, back, filtered);
    // The transform takes screen coordinates.
    c.source_x = dest.x;
    c.source_y = dest.y;
    c.dest = dest;
    composites_.push_back(std::move(c));
    ++counts_.transformed;
  }

  // A run that fills its upright bounds through an unturned map: the texels
  // it shows, placed plainly when unscaled on whole pixels, else stretched;
  // texels past the texture's edges repeat it, as a wrapping texture does.
  bool upright_rectangle(Texture& texture, const TriangleRun& run, const Kite::Color& color, int draw_mode,
                         bool filtered) {
    const pixman_f_transform_t& m = run.map;
    const double box = (run.right - run.left) * (run.bottom - run.top);
    if (m.m[0][1] != 0 || m.m[1][0] != 0 || m.m[0][0] <= 0 || m.m[1][1] <= 0 || std::abs(box - run.area) > 1e-3 * box)
      return false;
    const double u0 = m.m[0][0] * run.left + m.m[0][2], u1 = m.m[0][0] * run.right + m.m[0][2];
    const double v0 = m.m[1][1] * run.top + m.m[1][2], v1 = m.m[1][1] * run.bottom + m.m[1][2];
    const int left = static_cast<int>(std::floor(u0 + 1e-6)), top = static_cast<int>(std::floor(v0 + 1e-6));
    const Kite::Rect texels(left, top, static_cast<int>(std::ceil(u1 - 1e-6)) - left,
                            static_cast<int>(std::ceil(v1 - 1e-6)) - top);
    const Kite::Rect inside = texels.Intersection(Kite::Rect(0, 0, texture.width, texture.height));
    const bool wraps = inside.x != texels.x || inside.y != texels.y || inside.width != texels.width ||
                       inside.height != texels.height;
    const bool unscaled = std::abs(m.m[0][0] - 1) < 1e-6 && std::abs(m.m[1][1] - 1) < 1e-6;
    const bool whole_pixels = std::abs(u0 - left) < 1e-3 && std::abs(v0 - top) < 1e-3 &&
                              std::abs(run.left - std::round(run.left)) < 1e-3 &&
                              std::abs(run.top - std::round(run.top)) < 1e-3;
    if (wraps) {
      repeated(texture, run, color, draw_mode, filtered && !(unscaled && whole_pixels));
    } else if (unscaled && whole_pixels) {
      plain(texture, texels, static_cast<int>(std::round(run.left)), static_cast<int>(std::round(run.top)), screen_,
            color, draw_mode);
    } else {
      const double sx = 1 / m.m[0][0], sy = 1 / m.m[1][1];
      transformed(texture, texels,
                  affine(sx, 0, 0, sy, (texels.x - m.m[0][2]) * sx, (texels.y - m.m[1][2]) * sy), screen_, color,
                  draw_mode, filtered);
    }
    return true;
  }

  void repeated(Texture& texture, const TriangleRun& run, const Kite::Color& color, int draw_mode, bool filtered) {
    const int left = static_cast<int>(std::floor(run.left)), top = static_cast<int>(std::floor(run.top));
    const Kite::Rect dest = Kite::Rect(left, top, static_cast<int>(std::ceil(run.right)) - left,
                                       static_cast<int>(std::ceil(run.bottom)) - top)
                                .Intersection(screen_);
    if (dest.width <= 0 || dest.height <= 0) return;
    Composite c = tinted(color, draw_mode);
    c.source = view(texture, Kite::Rect(0, 0, texture.width, texture.height));
    set_transform(c.source, run.map, filtered);
    pixman_image_set_repeat(c.source, PIXMAN_REPEAT_NORMAL);
    c.source_x = dest.x;
    c.source_y = dest.y;
    c.dest = dest;
    composites_.push_back(std::move(c));
    ++counts_.transformed;
  }

  void add_triangles(Texture& texture, const Kite::Rect& whole, TriangleRun run, int draw_mode, bool filtered) {
    Composite c;
    c.op = draw_mode == 1 ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    c.source = view(texture, whole);
    set_transform(c.source, run.map, filtered);
    c.triangles = std::move(run.triangles);
    composites_.push_back(std::move(c));
    ++counts_.triangle_runs;
  }

  // The tint as a component-alpha mask (each channel multiplied), the
  // additive and multiplying draws as pixman's operators of the same names.
  static Composite tinted(const Kite::Color& color, int draw_mode) {
    Composite c;
    c.op = draw_mode == 1 ? PIXMAN_OP_ADD : draw_mode == 2 ? PIXMAN_OP_MULTIPLY : PIXMAN_OP_OVER;
    if (color.red != 255 || color.green != 255 || color.blue != 255 || color.alpha != 255) {
      const pixman_color_t tint = pixman_color(color);
      c.mask = pixman_image_create_solid_fill(&tint);
      pixman_image_set_component_alpha(c.mask, true);
    }
    return c;
  }

  Texture* texture_of(Kite::Image* source, Kite::Rect& rect) {
    Kite::MemoryImage* image = source != nullptr ? Kite::ResolveSource(source, rect) : nullptr;
    rect = rect.Intersection(Kite::Rect(0, 0, image != nullptr ? image->mWidth : 0, image != nullptr ? image->mHeight : 0));
    if (image == nullptr || rect.width <= 0 || rect.height <= 0) {
      skip();
      return nullptr;
    }
    std::unique_ptr<Texture>& texture = textures_[image];
    if (!texture) texture = std::make_unique<Texture>(*image);
    return texture.get();
  }

  // The rectangle of the copy, in place: pixman reads the same rows as a
  // texture atlas is read, and samples nothing outside the rectangle.
  static pixman_image_t* view(Texture& texture, const Kite::Rect& rect) {
    std::uint32_t* first = texture.pixels.data() + static_cast<std::size_t>(rect.y) * texture.width + rect.x;
    return pixman_image_create_bits(texture.opaque(rect) ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, rect.width,
                                    rect.height, first, texture.width * 4);
  }

  static void set_transform(pixman_image_t* image, const pixman_f_transform_t& map, bool filtered) {
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &map);
    pixman_image_set_transform(image, &fixed);
    pixman_image_set_filter(image, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  }

  static Kite::Rect bounds(const pixman_f_transform_t& placed, const Kite::Rect& rect) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const auto& [u, v] : {std::pair{0, 0}, {rect.width, 0}, {0, rect.height}, {rect.width, rect.height}}) {
      pixman_f_vector_t point = {{static_cast<double>(u), static_cast<double>(v), 1}};
      pixman_f_transform_point(&placed, &point);
      left = std::min(left, point.v[0]);
      right = std::max(right, point.v[0]);
      top = std::min(top, point.v[1]);
      bottom = std::max(bottom, point.v[1]);
    }
    const int x = static_cast<int>(std::floor(left)), y = static_cast<int>(std::floor(top));
    return {x, y, static_cast<int>(std::ceil(right)) - x, static_cast<int>(std::ceil(bottom)) - y};
  }

  // The affine map from screen to texels that carries the triangle's corners
  // onto their texel coordinates; false for a triangle without area.
  static bool texel_map(const double* px, const double* py, const double* tu, const double* tv,
                        pixman_f_transform_t& map) {
    const double ex1 = px[1] - px[0], ey1 = py[1] - py[0], ex2 = px[2] - px[0], ey2 = py[2] - py[0];
    const double determinant = ex1 * ey2 - ey1 * ex2;
    if (determinant == 0) return false;
    const double du1 = tu[1] - tu[0], dv1 = tv[1] - tv[0], du2 = tu[2] - tu[0], dv2 = tv[2] - tv[0];
    const double a = (du1 * ey2 - du2 * ey1) / determinant, b = (du2 * ex1 - du1 * ex2) / determinant;
    const double c = (dv1 * ey2 - dv2 * ey1) / determinant, d = (dv2 * ex1 - dv1 * ex2) / determinant;
    map = {{{a, b, tu[0] - a * px[0] - b * py[0]}, {c, d, tv[0] - c * px[0] - d * py[0]}, {0, 0, 1}}};
    return true;
  }

  // Within a 256th of a texel at every corner: pixman's filter weighs texels
  // in 128ths, so the triangle comes out the same through the run's map.
  static bool map_fits(const pixman_f_transform_t& map, const double* px, const double* py, const double* tu,
                       const double* tv) {
    for (int k = 0; k < 3; ++k) {
      const double u = map.m[0][0] * px[k] + map.m[0][1] * py[k] + map.m[0][2];
      const double v = map.m[1][0] * px[k] + map.m[1][1] * py[k] + map.m[1][2];
      if (std::abs(u - tu[k]) > 1.0 / 256 || std::abs(v - tv[k]) > 1.0 / 256) return false;
    }
    return true;
  }

  const Kite::Rect screen_{0, 0, screen_width, screen_height};
  std::map<Kite::MemoryImage*, std::unique_ptr<Texture>> textures_;
  std::vector<Composite> composites_;
  ReplayCounts counts_;
};

// An image that draws nothing and records every draw the scene hands it.
// Glyphs, outlines and spans come through the base slots as blits and fills.
class RecordingImage : public Kite::Image {
 public:
  explicit RecordingImage(FrameRecord& record) : record_(record) {
    mWidth = screen_width;
    mHeight = screen_height;
  }

  void Blt(Image* source, int x, int y, const Kite::Rect& src, const Kite::Color& color, int mode) override {
    record_.plain(source, src, x, y, screen(), color, mode);
  }
  void BltF(Image* source, float x, float y, const Kite::Rect& src, const Kite::Rect& clip, const Kite::Color& color,
            int mode) override {
    record_.plain(source, src, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), clip, color, mode);
  }
  void BltMirror(Image* source, int x, int y, const Kite::Rect& src, const Kite::Color& color, int mode) override {
    record_.transformed(source, src, affine(-1, 0, 0, 1, x + src.width, y), screen(), color, mode, false);
  }
  void BltRotated(Image* source, float x, float y, const Kite::Rect& src, const Kite::Rect& clip,
                  const Kite::Color& color, int mode, double angle, float cx, float cy) override {
    const double c = std::cos(angle), s = std::sin(angle);
    record_.transformed(source, src, affine(c, s, -s, c, cx - c * cx - s * cy + x, cy + s * cx - c * cy + y), clip,
                        color, mode, true);
  }
  void StretchBlt(Image* source, const Kite::Rect& dest, const Kite::Rect& src, const Kite::Rect& clip,
                  const Kite::Color& color, int mode, bool fast) override {
    record_.transformed(source, src, stretch(dest, src, false), clip, color, mode, !fast);
  }
  void MirrorStretchBlt(Image* source, const Kite::Rect& dest, const Kite::Rect& src, const Kite::Rect& clip,
                        const Kite::Color& color, int mode, bool fast) override {
    record_.transformed(source, src, stretch(dest, src, true), clip, color, mode, !fast);
  }
  // The rectangle is centred on the matrix's origin.
  void BltMatrix(Image* source, float x, float y, const Kite::Matrix3& m, const Kite::Rect& clip,
                 const Kite::Color& color, int mode, const Kite::Rect& src, bool blend) override {
    const double hw = src.width / 2.0, hh = src.height / 2.0;
    record_.transformed(source, src,
                        affine(m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1],
                               m.m[0][2] + x - m.m[0][0] * hw - m.m[0][1] * hh,
                               m.m[1][2] + y - m.m[1][0] * hw - m.m[1][1] * hh),
                        clip, color, mode, blend);
  }
  void BltTrianglesTex(Image* texture, const Kite::TriVertex (*triangles)[3], int count, const Kite::Rect&,
                       const Kite::Color& color, int mode, float x, float y, bool blend) override {
    record_.triangles(texture, triangles, count, x, y, color, mode, blend);
  }
  void FillRect(const Kite::Rect& rect, const Kite::Color& color, int mode) override {
    record_.fill(rect, color, mode);
  }
  bool FillPolygon(const Kite::Point*, int, const Kite::Rect*, const Kite::Color&, int, int, int, bool) override {
    record_.skip();
    return true;
  }
  void DrawLine(double, double, double, double, const Kite::Color&, int) override { record_.skip(); }
  void DrawLineSmooth(double, double, double, double, const Kite::Color&, int) override { record_.skip(); }
  void FillSpansCoverage(const Kite::Span*, int, const Kite::Color&, int, const std::uint8_t*, int, int, int,
                         int) override {
    record_.skip();
  }
  void BltTriangleList3D(Image*, const Kite::RenderChunk3D*, int, const Kite::Rect&, const Kite::Color&, int, float,
                         float, bool) override {
    record_.skip();
  }

 private:
  static Kite::Rect screen() { return {0, 0, screen_width, screen_height}; }
  static pixman_f_transform_t stretch(const Kite::Rect& dest, const Kite::Rect& src, bool mirrored) {
    const double sx = static_cast<double>(dest.width) / src.width, sy = static_cast<double>(dest.height) / src.height;
    return mirrored ? affine(-sx, 0, 0, sy, dest.x + dest.width, dest.y) : affine(sx, 0, 0, sy, dest.x, dest.y);
  }

  FrameRecord& record_;
};

// Recorded once for each display, from its own game at the busiest moment:
// the draws the widget manager makes on that display (the 3-D path filters
// what it stretches, turns and maps, the software display mostly takes the
// nearest pixel, and some effects are drawn on one of them only).
const FrameRecord& recorded_frame(Display display) {
  static std::unique_ptr<FrameRecord> records[2];
  std::unique_ptr<FrameRecord>& record = records[static_cast<int>(display)];
  if (record) return *record;
  record = std::make_unique<FrameRecord>();
  RecordingImage recorder(*record);
  world_for(display).draw_next_frame_onto(recorder);
  const ReplayCounts& n = record->counts();
  std::printf(
      "the frame recorded as the %s draws it: %d plain and %d transformed composites (animation quads among "
      "them), %d animation triangles with %d runs left as triangles, %d fills; %d draws not replayed (lines, "
      "polygons, 3-D lists, pictures without pixels)\n",
      name_of(display), n.plain, n.transformed, n.triangles, n.triangle_runs, n.fills, n.skipped);
  return *record;
}

// A window of the screen's size on the same X server, shown by its own
// surface as the game's window is: one copy of the frame into the surface,
// then the window shows it.
class ReferenceWindow {
 public:
  ReferenceWindow() {
    // As the game's windowing asks: the window system's own surface, never a renderer's texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("pixman", 0, 0, screen_width, screen_height, SDL_WINDOW_SHOWN);
    surface_ = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  }
  ~ReferenceWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  ReferenceWindow(const ReferenceWindow&) = delete;
  ReferenceWindow& operator=(const ReferenceWindow&) = delete;

  bool has_frame_surface() const {
    return surface_ != nullptr && surface_->w == screen_width && surface_->h == screen_height &&
           surface_->format->BytesPerPixel == 4;
  }

  bool present(const std::uint32_t* frame) {
    auto* row = static_cast<std::uint8_t*>(surface_->pixels);
    for (int y = 0; y < screen_height; ++y, row += surface_->pitch)
      std::memcpy(row, frame + static_cast<std::ptrdiff_t>(y) * screen_width, screen_width * sizeof(std::uint32_t));
    return SDL_UpdateWindowSurface(window_) == 0;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

void BM_PixmanFrame(benchmark::State& state, Display display) {
  const FrameRecord& record = recorded_frame(display);
  ReferenceWindow window;
  if (!window.has_frame_surface()) {
    state.SkipWithError("no window surface of 1024 x 768 with 32-bit pixels");
    return;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(screen_width) * screen_height);
  pixman_image_t* screen =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, screen_width, screen_height, pixels.data(), screen_width * 4);
  for (auto _ : state) {
    record.replay(screen);
    if (!window.present(pixels.data())) {
      state.SkipWithError("the window did not show the frame");
      break;
    }
  }
  pixman_image_unref(screen);
}

BENCHMARK_CAPTURE(BM_LevelFrame, software, Display::software, Payments::none)
    ->Name("Ours/LevelFrame")
    ->Iterations(frames_per_run)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_LevelFrame, direct3d, Display::direct3d, Payments::none)
    ->Name("Ours/LevelFrame3D")
    ->Iterations(frames_per_run)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_LevelFrame, payment_burst, Display::direct3d, Payments::burst)
    ->Name("Ours/LevelFramePaymentBurst3D")
    ->Iterations(frames_per_run)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PixmanFrame, software, Display::software)
    ->Name("Pixman/LevelFrame")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_PixmanFrame, direct3d, Display::direct3d)
    ->Name("Pixman/LevelFrame3D")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  platform::use_one_heap_for_all_threads();  // as the program does
  // SDL's video on the X server, held for the whole run: the reference's
  // window needs it, and it tells at once whether there is a server at all.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "level_frame_bench presents its frames into a real X window, and no X server answers (%s).\n"
                 "Run it under a virtual one: xvfb-run -a -s \"-screen 0 1024x768x24\" %s\n",
                 SDL_GetError(), argv[0]);
    return 1;
  }
  const std::string runs = "/iterations:" + std::to_string(frames_per_run) + "/process_time";
  const int result = RunWithRatios(argc, argv,
                                   {{"Ours/LevelFrame" + runs, "Pixman/LevelFrame/process_time"},
                                    {"Ours/LevelFrame3D" + runs, "Pixman/LevelFrame3D/process_time"},
                                    {"Ours/LevelFramePaymentBurst3D" + runs, "Ours/LevelFrame3D" + runs}});
  current_world.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return result;
}

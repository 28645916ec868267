/*
 * Draws developer overlays from a table that maps a key code to a drawing method, a label and an
 * on/off flag. A key press reaches do_process_event, which flips the flag, and on_draw then walks
 * the table and runs the enabled drawings. Cursor moves are stored in a field shared with the cell
 * readout, which reads it at the next draw. The setters hand over pointers that start as null, and
 * a drawing that needs one checks it first, so the setters may be called in any order or left out.
 * Marked places are painted as the whole obstacle-map cell that holds the pixel.
 */
#include "gui/controls/DebugControl.hpp"

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/BuildingDescriptor.hpp"
#include "core/BuildingsDescriptor.hpp"
#include "core/Session.hpp"
#include "core/game_data_documents.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/gui/Skin.hpp"
#include "corva/kite/screens/events.hpp"
#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"
#include "engine/Color.hpp"
#include "engine/Font.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "gui/characters/ObstaclesMap.hpp"
#include "gui/characters/PositionsMap.hpp"
#include "gui/characters/PositionsNavigator.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/BuildingCommonProperty.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/renderers/BasicRenderer.hpp"
#include "gui/renderers/RendererManager.hpp"
#include "gui/screens/ScreenSystem.hpp"
#include "gui/screens/SessionControllerBase.hpp"
#include "logic/Building.hpp"
#include "logic/BuildingKind.hpp"
#include "logic/Buildings.hpp"
#include "logic/Game.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

using Cell = ObstaclesMap::Cell;
using Pixel = math::Point2<int>;

const Kite::Color red(255, 0, 0, 255);
const Kite::Color green(0, 255, 0, 255);
const Kite::Color blue(0, 0, 255, 255);
const Kite::Color dark_blue(0, 0, 190, 255);
const Kite::Color black(0, 0, 0, 255);
// Alpha 127 is about half of 255, so the level stays visible under the sort points, the grid and
// the obstacles.
const Kite::Color sort_point_colour(0, 0, 0, 127);
const Kite::Color grid_colour(127, 127, 127, 127);
const Kite::Color obstacle_colour(0, 255, 0, 127);

const char font_id[] = "debug-font";
constexpr int help_key_x = 40;
constexpr int help_label_x = 65;
constexpr int help_top = 50;
const Pixel cursor_text_position(100, 150);
const Pixel cell_text_position(100, 180);

// One overlay. The flag is false by default and add() leaves it so, which means the control starts
// with nothing drawn.
struct Entry {
  std::function<void(Kite::Graphics&)> draw;
  std::wstring label;
  bool enabled = false;
};

// A renderer without a base point keeps INT_MAX there, a character without a
// controller INT_MIN; neither lies on the beach.
bool lies_on_beach(const Pixel& point) {
  // Each coordinate is tested on its own, so a point such as (INT_MAX, 300) is rejected too.
  return point.x != INT_MAX && point.y != INT_MAX && point.x != INT_MIN && point.y != INT_MIN;
}

// Whole-number division drops the half: left 10 and right 15 give 12.
Pixel centre_of(const math::Rectangle2<int>& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Widens char by char without decoding, which is right for plain ASCII such as the labels and
// numbers passed here.
std::wstring widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring pair_text(int a, int b) { return widened(std::to_string(a) + ", " + std::to_string(b)); }

// Where the building stands: its view's place, which follows the developer's
// edits, else the logic's.
Pixel building_position(const logic::Building& building) {
  if (const auto property = building_common_property(building)) return property->position();
  return math::round_to_point2({building.position().x, building.position().y});
}

// The sum stays in float so that the offset's fraction reaches the cell lookup: 100 plus 0.5 gives
// 100.5.
math::Point2<float> moved(const Pixel& position, const math::Point2<float>& offset) {
  return {static_cast<float>(position.x) + offset.x, static_cast<float>(position.y) + offset.y};
}

}  // namespace

// The closures in the table hold this object's address, so it must stay where it was built; the
// control keeps it on the heap. The map, navigator and renderer pointers are borrowed and are null
// until their setter is called.
struct DebugControl::Impl {
  logic::Game& game;
  core::Session& session;
  int screen_width;
  int screen_height;
  const RendererManager* renderer_manager = nullptr;
  const ObstaclesMap* obstacles_map = nullptr;
  const PositionsMap* customers_walk_way = nullptr;
  const PositionsMap* shark_walk_way = nullptr;
  const PositionsNavigator* positions_navigator = nullptr;
  Kite::Font* font;
  // The sorted keys set both the drawing order and the order of the help rows. The help under 'L'
  // (76) is therefore painted before the obstacles under 'O' (79), which can cover it.
  std::map<int, Entry> entries;
  // Stays (0, 0) until the first position event arrives.
  Pixel cursor{0, 0};

  Impl(logic::Game& game, core::Session& session, int screen_width, int screen_height)
      : game(game),
        session(session),
        screen_width(screen_width),
        screen_height(screen_height),
        font(kite::properties_skin()->font(font_id)) {
    // The letters are upper case and are compared with the event's key code as they stand.
    add('A', "Draw aquapark navigation positions", &Impl::draw_aquapark_positions);
    add('B', "Draw sprites base positions", &Impl::draw_sort_points);
    add('C', "Draw customers parking offset", &Impl::draw_parking);
    add('E', "Draw obstacle's cell coordinate", &Impl::draw_cursor_cell);
    add('G', "Draw grid", &Impl::draw_grid);
    add('L', "Show help", &Impl::draw_help);
    add('O', "Draw obstacles map", &Impl::draw_obstacles);
    add('P', "Draw customers special actions start positions", &Impl::draw_special_action_starts);
    add('Q', "Draw customers walk way", &Impl::draw_customers_walk_way);
    add('S', "Draw seller idle positions", &Impl::draw_seller_idle_positions);
    add('V', "Draw shark walk way", &Impl::draw_shark_walk_way);
    add('W', "Draw seller way", &Impl::draw_seller_way);
  }

  // Binds the method to this object. Assigning through the key replaces an earlier entry, so two
  // overlays must not share a letter.
  void add(char key, const char* label, void (Impl::*draw)(Kite::Graphics&)) {
    entries[key] = {[this, draw](Kite::Graphics& g) { (this->*draw)(g); }, widened(label)};
  }

  void draw(Kite::Graphics& g) {
    // The saved state keeps colours and fonts set by the overlays from reaching whatever is drawn
    // next. Nothing is restored between two overlays, so a drawing that needs a colour or font
    // must set it itself.
    g.PushState();
    for (auto& [key, entry] : entries) {
      if (entry.enabled) entry.draw(g);
    }
    g.PopState();
  }

  // ---- Cells ---------------------------------------------------------------

  void fill_cell(Kite::Graphics& g, const Cell& cell, const Kite::Color& colour) const {
    // The obstacle map is not checked here or in the two helpers below; each drawing that uses
    // them has returned early without it.
    const math::Rectangle2<int> rect = obstacles_map->cell_rect(cell);
    g.SetColor(colour);
    g.FillRect(rect.left, rect.top, obstacles_map->cell_width(), obstacles_map->cell_height());
  }
  void fill_cell_under(Kite::Graphics& g, const Pixel& pixel, const Kite::Color& colour) const {
    fill_cell(g, obstacles_map->cell_by_pixel(pixel), colour);
  }
  // Passes the fraction on, so the map decides which cell a position between two pixels belongs
  // to.
  void fill_cell_under(Kite::Graphics& g, const math::Point2<float>& pixel, const Kite::Color& colour) const {
    fill_cell(g, obstacles_map->cell_by_pixel(pixel), colour);
  }

  void draw_aquapark_positions(Kite::Graphics& g) {
    if (obstacles_map == nullptr) return;
    const auto aquaparks = game.buildings().of_kind(logic::building_aquapark);
    if (aquaparks.empty()) return;
    // Only the first aquapark is marked, even if the beach has several.
    const logic::Building& aquapark = *aquaparks.front();
    // Built again at each draw, so the path follows the session's current beach.
    kite::KitePropertyHolder holder(
        "root/beaches/" + session.current_beach_id() + "/customer-special-actions/" + aquapark.name(),
        core::customer_special_actions_document_id);
    // Both offsets are relative to the building. With the default (0, 0) the mark falls on the
    // building's own cell.
    const Pixel position = building_position(aquapark);
    for (const char* name : {"finish_offset", "finish_move"})
      fill_cell_under(g, position + holder.get_vector(name, {0, 0}), red);
  }

  void draw_sort_points(Kite::Graphics& g) {
    if (obstacles_map == nullptr || renderer_manager == nullptr) return;
    for (unsigned i = 0; i < renderer_manager->count(); ++i) {
      const Pixel point = renderer_manager->renderer(i)->sort_point();
      // The placeholder coordinates must be dropped before the cell lookup, as they are no real
      // pixels.
      if (lies_on_beach(point)) fill_cell_under(g, point, sort_point_colour);
    }
  }

  void draw_parking(Kite::Graphics& g) {
    if (obstacles_map == nullptr || positions_navigator == nullptr) return;
    for (const auto& building : game.buildings()) {
      const unsigned count = positions_navigator->positions_count(building->name());
      // This also skips the goodbye cell below, so a building without parking positions shows
      // neither colour.
      if (count == 0) continue;
      const Pixel position = building_position(*building);
      for (unsigned i = 0; i < count; ++i)
        fill_cell_under(g, moved(position, positions_navigator->customer_parking_offset(building->name(), i)), blue);
      // A building without a descriptor keeps its parking marks and only lacks this one. Drawn
      // last, it covers a parking mark of the same building in the same cell.
      if (const auto descriptor = session.buildings_descriptor().building_by_id(building->name()))
        fill_cell_under(g, position + descriptor->goodbye_offset(), dark_blue);
    }
  }

  void draw_special_action_starts(Kite::Graphics& g) {
    if (obstacles_map == nullptr || positions_navigator == nullptr) return;
    // Unlike the parking offsets, these positions are used as they come, with no building position
    // added.
    for (const auto& item : game.buildings().items())
      fill_cell_under(g, positions_navigator->special_action_start_position(item->name()), red);
  }

  void draw_seller_idle_positions(Kite::Graphics& g) {
    if (obstacles_map == nullptr || positions_navigator == nullptr) return;
    for (unsigned i = 0; i < positions_navigator->seller_idle_positions_count(); ++i)
      fill_cell_under(g, positions_navigator->seller_idle_position(i), red);
  }

  void draw_obstacles(Kite::Graphics& g) {
    if (obstacles_map == nullptr) return;
    // Visits every cell at each draw while the overlay is on. Cells are addressed column first,
    // then row.
    for (int row = 0; row < obstacles_map->height(); ++row) {
      for (int column = 0; column < obstacles_map->width(); ++column) {
        if (!obstacles_map->is_passable(column, row)) fill_cell(g, {column, row}, obstacle_colour);
      }
    }
  }

  // Both ends included; a map without cells has no grid.
  void draw_grid(Kite::Graphics& g) {
    if (obstacles_map == nullptr) return;
    const int cell_width = obstacles_map->cell_width();
    const int cell_height = obstacles_map->cell_height();
    // A cell size of 0 would keep the loops below from ever advancing.
    if (cell_width < 1 || cell_height < 1) return;
    g.SetColor(grid_colour);
    // With a height of 600 and cells of 40 the lines run from 0 to 600, 16 in all; with 610 the
    // last one is still at 600.
    for (int y = 0; y <= screen_height; y += cell_height) g.DrawLine(0, y, screen_width, y);
    for (int x = 0; x <= screen_width; x += cell_width) g.DrawLine(x, 0, x, screen_height);
  }

  // ---- Walk ways and paths -----------------------------------------------

  static void draw_walk_way(Kite::Graphics& g, const PositionsMap* map) {
    if (map == nullptr || !map->picture()) return;
    // The offset is taken away: a map with offset (20, 10) is drawn at (-20, -10), which brings
    // its picture's pixel (20, 10) to the origin.
    g.DrawImage(map->picture().get(), -map->offset().x, -map->offset().y);
  }
  void draw_customers_walk_way(Kite::Graphics& g) { draw_walk_way(g, customers_walk_way); }
  void draw_shark_walk_way(Kite::Graphics& g) { draw_walk_way(g, shark_walk_way); }

  // Each queued target's leg from where the one before ends, alternately red
  // and green.
  void draw_seller_way(Kite::Graphics& g) {
    if (obstacles_map == nullptr) return;
    const std::shared_ptr<logic::Seller>& seller = game.seller();
    // Without a seller there is no controller either, so the one check below covers both and makes
    // the later use of the seller valid.
    const auto controller = seller ? subject_trajectory_controller(*seller) : nullptr;
    if (!controller) return;
    // The first leg starts where the seller stands now, so it changes as the seller walks.
    Cell start = obstacles_map->cell_by_pixel(seller->position());
    for (int i = 0; i < controller->targets_count(); ++i) {
      const Cell target = obstacles_map->cell_by_pixel(controller->target(i));
      g.SetColor(i % 2 == 0 ? red : green);
      // The route is searched anew on the obstacle map at each draw; the controller supplies only
      // the targets.
      draw_path(g, start, find_wave_path(*obstacles_map, start, target));
      // Moves on even if no path was found, so the next leg still starts at this target.
      start = target;
    }
  }

  // Joins cell centres with straight lines in the colour the caller has set. An empty path draws
  // nothing, and a path that begins with the start cell itself only adds a line of no length.
  void draw_path(Kite::Graphics& g, const Cell& start, const std::vector<Cell>& path) const {
    Pixel from = centre_of(obstacles_map->cell_rect(start));
    for (const Cell& cell : path) {
      const Pixel to = centre_of(obstacles_map->cell_rect(cell));
      g.DrawLine(from.x, from.y, to.x, to.y);
      from = to;
    }
  }

  // ---- Texts ---------------------------------------------------------------

  void draw_text(Kite::Graphics& g, const std::wstring& text, const Pixel& at) const {
    // Sets the font only; the colour must be set before the call.
    g.SetFont(font);
    g.DrawString(text, at.x, at.y);
  }

  void draw_cursor_cell(Kite::Graphics& g) {
    if (obstacles_map == nullptr) return;
    const Cell cell = obstacles_map->cell_by_pixel(cursor);
    // Red tells that the cell under the cursor is blocked. Both lines of text share the colour:
    // first the pixel, then its cell.
    g.SetColor(obstacles_map->is_passable(cell.x, cell.y) ? black : red);
    draw_text(g, pair_text(cursor.x, cursor.y), cursor_text_position);
    draw_text(g, pair_text(cell.x, cell.y), cell_text_position);
  }

  void draw_help(Kite::Graphics& g) {
    g.SetColor(red);
    int y = help_top;
    // Lists all the overlays, switched on or not, including this one. With a font height of 20 the
    // rows lie at 50, 70, 90 and so on.
    for (const auto& [key, entry] : entries) {
      draw_text(g, std::wstring(1, static_cast<wchar_t>(key)), {help_key_x, y});
      draw_text(g, L" - " + entry.label, {help_label_x, y});
      y += font->GetHeight();
    }
  }
};

// The screen system must already have a session controller, as it is used here without a check.
DebugControl::DebugControl(kite::Control& parent, logic::Game& game, ScreenSystem& screen_system)
    : DebugControl(parent, game, screen_system.session_controller()->session(), screen_system.screen_width(),
                   screen_system.screen_height()) {}

// The screen size is copied once, so the grid keeps it for the control's whole life.
DebugControl::DebugControl(kite::Control& parent, logic::Game& game, core::Session& session, int screen_width,
                           int screen_height)
    : impl_(std::make_unique<Impl>(game, session, screen_width, screen_height)) {
  parent.add_child(*this);
  // It lies over the whole level: the mouse goes through to what is below.
  set_input_transparent(true);
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
DebugControl::~DebugControl() = default;

// The setters store only the address. A new object shows from the next draw, and a second call
// replaces the first.
void DebugControl::set_renderer_manager(const RendererManager& manager) { impl_->renderer_manager = &manager; }
void DebugControl::set_obstacles_map(const ObstaclesMap& map) { impl_->obstacles_map = &map; }
void DebugControl::set_customers_walk_way(const PositionsMap& map) { impl_->customers_walk_way = &map; }
void DebugControl::set_shark_walk_way(const PositionsMap& map) { impl_->shark_walk_way = &map; }
void DebugControl::set_positions_navigator(const PositionsNavigator& navigator) {
  impl_->positions_navigator = &navigator;
}

// Takes in every key event, not just the overlays' letters; do_process_event decides which ones
// are consumed.
kite::EventCatch DebugControl::do_catch_event(kite::events::Event& event) {
  return dynamic_cast<kite::KeyEvent*>(&event) != nullptr || dynamic_cast<kite::PositionEvent*>(&event) != nullptr;
}

kite::EventProcessed DebugControl::do_process_event(kite::events::Event& event) {
  if (const auto* move = dynamic_cast<kite::PositionEvent*>(&event)) {
    impl_->cursor = move->position();
    return false;
  }
  // Only a press counts. If the release were handled too, it would flip the overlay straight back.
  const auto* press = dynamic_cast<kite::KeyPressEvent*>(&event);
  if (press == nullptr) return false;
  const auto found = impl_->entries.find(press->key());
  if (found == impl_->entries.end()) return false;
  found->second.enabled = !found->second.enabled;
  return true;
}

void DebugControl::on_draw(Kite::Graphics& g) { impl_->draw(g); }

}  // namespace corva::tidewell::gui

#include "Cutout.hpp"

#include <cairo.h>

#include <stdexcept>
#include <type_traits>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "QuadAnimation.hpp"
#include "a3dtool/A3dTool.hpp"
#include "Writers.hpp"

namespace contentgen {

namespace {

constexpr float frames_per_second = 15;
// Sheets wrap into rows so that long animations stay a compact picture.
constexpr int sheet_columns = 8;

float time_of(std::size_t frame) { return static_cast<float>(frame) / frames_per_second; }

// Keys of one value at every frame, closed by the first value again at the
// end; nothing when the value stays what a quad without the track has.
template <typename Key, typename Value, typename Still>
std::vector<Key> keyed(const std::vector<Cel>& cels, std::size_t slot, Value value, Still still) {
  bool changes = value(cels.front()[slot]) != still;
  for (const Cel& cel : cels) changes = changes || value(cel[slot]) != value(cels.front()[slot]);
  std::vector<Key> keys;
  if (!changes) return keys;
  for (std::size_t i = 0; i <= cels.size(); ++i) {
    const Placement& placed = cels[i % cels.size()][slot];
    if constexpr (std::is_same_v<Key, PointKey>)
      keys.push_back({time_of(i), placed.x, placed.y});
    else
      keys.push_back({time_of(i), value(placed)});
  }
  return keys;
}

Quad quad_of(const std::vector<Cel>& cels, std::size_t slot) {
  const Placement& first = cels.front()[slot];
  const CutoutPiece& piece = *first.piece;
  Quad quad;
  quad.name = piece.name.substr(0, piece.name.rfind('.')) + "-" + std::to_string(slot);
  quad.texture = piece.name;
  quad.width = static_cast<float>(piece.picture->width());
  quad.height = static_cast<float>(piece.picture->height());
  quad.pivot_x = piece.pivot_x;
  quad.pivot_y = piece.pivot_y;
  quad.x = first.x;
  quad.y = first.y;
  quad.position = keyed<PointKey>(cels, slot, [](const Placement& p) { return std::pair(p.x, p.y); },
                                  std::pair(first.x, first.y));
  // The engine turns a quad's angle track counter-clockwise on the screen,
  // the opposite of the clockwise turn with which cairo draws the sheets:
  // the keys are negated so that both kinds of file show the same pose.
  quad.angle = keyed<ScalarKey>(cels, slot, [](const Placement& p) { return -p.angle; }, 0.0f);
  quad.visibility = keyed<ScalarKey>(cels, slot, [](const Placement& p) { return p.shown ? 1.0f : 0.0f; }, 1.0f);
  return quad;
}

void check_pieces_agree(const CutoutAnimation& animation) {
  if (animation.cels.empty()) throw std::logic_error("a cut-out animation without frames");
  for (const Cel& cel : animation.cels) {
    if (cel.size() != animation.cels.front().size()) throw std::logic_error("frames place different pieces");
    for (std::size_t slot = 0; slot < cel.size(); ++slot)
      if (cel[slot].piece != animation.cels.front()[slot].piece)
        throw std::logic_error("frames place different pieces");
  }
}

}  // namespace

void write_cutout_animation(const ContentFolder& folder, const std::string& path, const CutoutAnimation& animation,
                            const std::string& sound_script) {
  check_pieces_agree(animation);
  std::vector<Quad> quads;
  for (std::size_t slot = 0; slot < animation.cels.front().size(); ++slot)
    quads.push_back(quad_of(animation.cels, slot));
  // The play time is that of the longest track: the first quad always keys
  // the whole cycle, even when it stands still.
  if (quads.front().position.empty()) {
    const float x = quads.front().x, y = quads.front().y;
    quads.front().position = {{0, x, y}, {time_of(animation.cels.size()), x, y}};
  }
  if (sound_script.empty()) return write_animation(folder, path, quads);
  std::string description = quad_animation(quads);
  description.insert(description.rfind('}'), sound_script);
  a3dtool::write_files(description, folder.prepare(path));
}

void write_cutout_pieces(const ContentFolder& folder, const std::string& directory,
                         const std::vector<const CutoutPiece*>& pieces) {
  for (const CutoutPiece* piece : pieces) write_picture(folder, directory + piece->name, *piece->picture);
}

std::unique_ptr<Canvas> draw_cel(const Cel& cel, int width, int height) {
  auto frame = std::make_unique<Canvas>(width, height);
  cairo_t* cr = frame->cr();
  for (const Placement& placed : cel) {
    if (!placed.shown) continue;
    cairo_save(cr);
    cairo_translate(cr, width / 2.0 + placed.x, height / 2.0 + placed.y);
    cairo_rotate(cr, placed.angle);
    frame->paint(*placed.piece->picture, -placed.piece->pivot_x, -placed.piece->pivot_y);
    cairo_restore(cr);
  }
  return frame;
}

void write_cutout_sheet(const ContentFolder& folder, const std::string& path, const CutoutAnimation& animation) {
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<Canvas*> grid;
  for (const Cel& cel : animation.cels) {
    frames.push_back(draw_cel(cel, animation.width, animation.height));
    grid.push_back(frames.back().get());
  }
  write_frame_grid(folder, path, grid, sheet_columns, FrameRects::drawn);
}

}  // namespace contentgen

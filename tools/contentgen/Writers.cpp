/*
 * Writes pictures, quad animations, frame grids and sounds into the content folder. Every picture
 * passes through write_picture, which also notes its motifs under the same path, and a frame grid
 * adds a table that says where each frame lies. Failing to save that table throws.
 */
#include "Writers.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <filesystem>
#include <stdexcept>

#include "Canvas.hpp"
#include "ContentFolder.hpp"
#include "Synth.hpp"
#include "a3dtool/A3dTool.hpp"
#include "corva/kite/gui/AnimationOptimizedData.hpp"

namespace contentgen {

void write_picture(const ContentFolder& folder, const std::string& path, const Canvas& picture) {
  folder.write(path, picture.png());
  folder.note_motifs(path, picture.motifs());
}

void write_animation(const ContentFolder& folder, const std::string& path, const std::vector<Quad>& quads,
                     const std::vector<NamedPoint>& points) {
  a3dtool::write_files(quad_animation(quads, points), folder.prepare(path));
}

void write_frame_strip(const ContentFolder& folder, const std::string& path, const std::vector<Canvas*>& frames) {
  // As many columns as frames makes a single row.
  write_frame_grid(folder, path, frames, static_cast<int>(frames.size()));
}

namespace {

// The part of the frame the table keeps, within the frame: a frame with
// nothing drawn keeps all of it.
std::array<int, 4> kept_part(const Canvas& frame, FrameRects rects) {
  const std::array<int, 4> whole{0, 0, frame.width(), frame.height()};
  const std::optional<std::array<int, 4>> drawn = rects == FrameRects::drawn ? frame.drawn_box() : std::nullopt;
  if (!drawn) return whole;
  // Adds the transparent pixel but stays within the frame: in a frame of 80 x 112, a drawn box of
  // 20, 10, 60, 112 becomes 19, 9, 61, 112.
  return {std::max((*drawn)[0] - 1, 0), std::max((*drawn)[1] - 1, 0), std::min((*drawn)[2] + 1, whole[2]),
          std::min((*drawn)[3] + 1, whole[3])};
}

}  // namespace

void write_frame_grid(const ContentFolder& folder, const std::string& path, const std::vector<Canvas*>& frames,
                      int columns, FrameRects rects) {
  // There must be at least one frame; the first one's size sets the cells for all.
  const int width = frames.front()->width(), height = frames.front()->height();
  const int count = static_cast<int>(frames.size());
  // Rounds up, so 16 frames in 6 columns take 3 rows. The columns must be at least 1.
  const int rows = (count + columns - 1) / columns;
  Canvas grid(width * std::min(columns, count), height * rows);
  corva::kite::AnimationOptimizedData table;
  for (int i = 0; i < count; ++i) {
    const int left = width * (i % columns), top = height * (i / columns);
    const Canvas& frame = *frames[static_cast<std::size_t>(i)];
    grid.paint(frame, left, top);
    const auto [x0, y0, x1, y1] = kept_part(frame, rects);
    // First the kept part's corner within the frame, then its corners in the grid. With 6 columns
    // of 80 x 112, frame 7 starts at (80, 112), so a kept part of 19, 9, 61, 112 lies at 99, 121,
    // 141, 224.
    table.add_frame({{x0, y0}, {left + x0, top + y0, left + x1, top + y1}});
  }
  table.set_frame_size(width, height);
  write_picture(folder, path, grid);
  const std::string table_path = corva::kite::animation_data_file(folder.prepare(path));
  if (!table.save(table_path)) throw std::runtime_error("Cannot write \"" + table_path + "\".");
}

void write_sound(const ContentFolder& folder, const std::string& path, const Synth& synth, double peak) {
  folder.write(path, wav_file(synth.pcm(peak), synth.rate()));
}

void write_still_animation(const ContentFolder& folder, const std::string& path, const Canvas& picture, float x,
                           float y) {
  const std::filesystem::path animation(path);
  // The quad names the texture without its folder, since the picture is written beside the
  // animation file.
  const std::string texture = animation.stem().string() + ".png";
  write_picture(folder, (animation.parent_path() / texture).string(), picture);
  Quad quad;
  quad.name = animation.stem().string();
  quad.texture = texture;
  quad.width = static_cast<float>(picture.width());
  quad.height = static_cast<float>(picture.height());
  quad.x = x;
  quad.y = y;
  write_animation(folder, path, {quad});
}

}  // namespace contentgen

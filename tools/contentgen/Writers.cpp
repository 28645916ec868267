#include "Writers.hpp"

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
}

void write_animation(const ContentFolder& folder, const std::string& path, const std::vector<Quad>& quads) {
  a3dtool::write_files(quad_animation(quads), folder.prepare(path));
}

void write_frame_strip(const ContentFolder& folder, const std::string& path, const std::vector<Canvas*>& frames) {
  const int width = frames.front()->width(), height = frames.front()->height();
  Canvas strip(width * static_cast<int>(frames.size()), height);
  corva::kite::AnimationOptimizedData table;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int left = width * static_cast<int>(i);
    strip.paint(*frames[i], left, 0);
    table.add_frame({{0, 0}, {left, 0, left + width, height}});
  }
  table.set_frame_size(width, height);
  write_picture(folder, path, strip);
  const std::string table_path = corva::kite::animation_data_file(folder.prepare(path));
  if (!table.save(table_path)) throw std::runtime_error("Cannot write \"" + table_path + "\".");
}

void write_sound(const ContentFolder& folder, const std::string& path, const Synth& synth, double peak) {
  folder.write(path, wav_file(synth.pcm(peak), synth.rate()));
}

void write_still_animation(const ContentFolder& folder, const std::string& path, const Canvas& picture, float x,
                           float y) {
  const std::filesystem::path animation(path);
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

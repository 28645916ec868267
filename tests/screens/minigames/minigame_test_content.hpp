#pragma once

// A small zone-click game written into the packed game's program folder:
// its pictures and its arrow on the disk beside the archives, its settings
// as common properties (which every skin read takes first).

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "a3dtool/AnimationDescription.hpp"
#include "a3dtool/DescriptionNode.hpp"
#include "animation/Animation.hpp"
#include "animation/animation_files.hpp"
#include "core/data_paths.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "support/GoldenPicture.hpp"
#include "support/TempFolder.hpp"

namespace minigame_test {

inline constexpr const char* base_path = "root/minigames/test-zone-click";

// Columns of the mask: 8 pure red (bad), 8 yellow (so-so), 8 green (good),
// 4 white (so-so), 4 black (good), 4 orange (bad: red 255 without green
// 255), 4 blue (good). 40 × 10 pixels.
struct Band {
  int columns;
  std::uint32_t rgb;
};
inline const std::vector<Band> mask_bands = {{8, 0xFF0000}, {8, 0xFFFF00}, {8, 0x00C800}, {4, 0xFFFFFF},
                                             {4, 0x000000}, {4, 0xFF8000}, {4, 0x0000FF}};
inline constexpr int mask_height = 10;

inline test_support::RgbaPicture banded_picture(const std::vector<Band>& bands, int height) {
  test_support::RgbaPicture picture;
  for (const Band& band : bands) picture.width += band.columns;
  picture.height = height;
  for (int y = 0; y < height; ++y)
    for (const Band& band : bands)
      for (int x = 0; x < band.columns; ++x)
        picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(band.rgb >> 16),
                                                 static_cast<std::uint8_t>(band.rgb >> 8),
                                                 static_cast<std::uint8_t>(band.rgb), 0xFF});
  return picture;
}

// Node_01 starts 20 pixels left of the mask and moves 10 pixels right per
// second, 30 pixels below its top, and holds still after 10 seconds.
inline std::string arrow_animation() {
  const std::string description =
      "animation {\n  transformation \"Node_01\" {\n    mode 0\n    position_track {\n"
      "      key 0 -20 -30 0\n      key 10 80 -30 0\n    }\n  }\n}\n";
  return corva::kite::a3d::animation_file(
      *a3dtool::build_animation(a3dtool::parse_description(description).front()).animation);
}

// The property's value, created when missing.
inline void set_property(const std::string& path, const std::string& name, const std::string& value) {
  corva::kite::KitePropertyHolder holder(path, corva::kite::common_property_manager_id);
  holder.value_text(name, value);
  holder.properties()->find_property(name)->set_value(value);
}

// Files relative to the data folder, written into the program folder.
class ContentWriter {
 public:
  explicit ContentWriter(std::string program_folder) : program_folder_(std::move(program_folder)) {}

  std::string file(const std::string& relative) const {
    const std::filesystem::path path =
        std::filesystem::path(program_folder_) / corva::tidewell::core::data_path(relative);
    std::filesystem::create_directories(path.parent_path());
    return path.string();
  }
  void picture(const std::string& relative, const test_support::RgbaPicture& picture) const {
    test_support::WritePng(file(relative), picture);
  }
  void text(const std::string& relative, const std::string& bytes) const { test_support::write_file(file(relative), bytes); }

  // The complete game: background 60 × 30, one scale and mask variant, the
  // arrow at (4, 6) at speed 1, results bad 0.8, so-so 1.0, good 1.3.
  void zone_click_game() const {
    picture("MiniGameTest/background.png", banded_picture({{60, 0x3366AA}}, 30));
    picture("MiniGameTest/scale-0.png", banded_picture({{40, 0xEEDDCC}}, mask_height));
    picture("MiniGameTest/mask-0.png", banded_picture(mask_bands, mask_height));
    text("MiniGameTest/arrow.a3d", arrow_animation());
    set_property(base_path, "type", "zone-click");
    set_property(std::string(base_path) + "/background", "path", "MiniGameTest/background.png");
    set_property(std::string(base_path) + "/scale", "path", "MiniGameTest/scale-%mask_n%.png");
    set_property(std::string(base_path) + "/mask", "path", "MiniGameTest/mask-%mask_n%.png");
    set_property(std::string(base_path) + "/mask", "n_masks", "1");
    set_property(std::string(base_path) + "/arrow", "path", "MiniGameTest/arrow.a3d");
    set_property(std::string(base_path) + "/arrow", "position", "4; 6");
    set_property(std::string(base_path) + "/arrow", "speed", "1");
    results("0.8", "1.0", "1.3");
  }
  void results(const std::string& bad, const std::string& so_so, const std::string& good) const {
    set_property(std::string(base_path) + "/results", "bad", bad);
    set_property(std::string(base_path) + "/results", "so-so", so_so);
    set_property(std::string(base_path) + "/results", "good", good);
  }

 private:
  std::string program_folder_;
};

}  // namespace minigame_test

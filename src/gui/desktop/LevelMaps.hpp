#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"

namespace corva::tidewell::gui {

class ObstaclesMap;
class PositionsMap;

// The level's obstacles map and its three positions maps (the customers'
// path, the shark's and the shark tail's), filled when a level starts. A
// positions map comes from its ".pmap" file when one made from the current
// picture exists, first in the user's cache folder, then among the data;
// otherwise its picture is scanned and the file written into the cache
// folder, never beside the data. A file that cannot be written is logged and
// the level goes on; a damaged or stale one is passed over.
class LevelMaps {
 public:
  // The cache folder holds the written files; empty writes none. The screen
  // size places the obstacles picture.
  LevelMaps(int screen_width, int screen_height, std::string cache_folder);
  ~LevelMaps();
  LevelMaps(const LevelMaps&) = delete;
  LevelMaps& operator=(const LevelMaps&) = delete;

  // The user's cache folder for these files; empty when the user has none.
  static std::string default_cache_folder();

  // Builds the obstacles map from the image loader's picture of the
  // "image_id" of "root/game/static-obstacles-map", with square cells of
  // "game/@obstacle_cell_size".
  void create_static_obstacles_map();
  // The customers' map of the beach, then the shark's and the shark tail's.
  void load_positions_maps(const std::string& beach_id);
  // Fills the map from the skin element's "path" + ".pmap" or its "image_id"
  // picture, then sets its "offset". Raises "Cannot load image" + id when
  // there is neither a sound file nor the picture.
  void load_positions_map(const std::string& skin_path, PositionsMap& map);
  // Blocks the cells under the named obstacle picture, mirrored when flipped.
  void add_obstacle(const std::string& image_id, bool flipped, const math::Point2<int>& position);

  ObstaclesMap& obstacles_map();
  PositionsMap& customer_positions_map();
  PositionsMap& shark_positions_map();
  PositionsMap& shark_tail_positions_map();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui

#pragma once

#include <memory>
#include <string>

#include "corva/math/Point2.hpp"
#include "corva/math/Rectangle2.hpp"

namespace Kite {
class Graphics;
class Image;
}  // namespace Kite

namespace corva::kite::a3d {
class Animation;
}

namespace corva::tidewell::gui {

// A character's pictures: a set of named spots (one action in one
// direction each), of which the current one is placed at the character's
// position, advanced and drawn. Spots are image sequences or ".a3d"
// animations. Per spot, the common properties
// "root/game/subject/offsets/<subject>/@<spot id>" (a pixel offset) and
// "root/game/subject/fps/<subject>/@<spot id>" (a frame rate) stay bound
// for the set's life, so the property editor can tune them while the level
// runs. Game thread only.
class SubjectSprites {
 public:
  // name: the character's skin path, kept for the record; subject: the
  // character's name, which forms the property group names;
  // keep_in_skin_cache: whether the skin keeps what add_spot loads.
  SubjectSprites(const std::string& name, const std::string& subject, bool keep_in_skin_cache);
  ~SubjectSprites();
  SubjectSprites(const SubjectSprites&) = delete;
  SubjectSprites& operator=(const SubjectSprites&) = delete;

  // Loads path + ".a3d" when that file exists, else the image of path, and
  // adds it; a file that does not load raises and leaves the set unchanged.
  void add_spot(const std::string& spot_id, const std::string& path, bool mirrored);
  void add_image_spot(const std::string& spot_id, const std::shared_ptr<Kite::Image>& image, bool mirrored);
  void add_animation3d_spot(const std::string& spot_id, const std::shared_ptr<kite::a3d::Animation>& animation,
                            bool mirrored);

  // Takes effect at the next update or draw.
  void set_current_spot(const std::string& spot_id);
  const std::string& current_spot() const;
  // Rounded half away from zero.
  void set_position(const math::Point2<float>& position);
  // Places and advances the current spot; raises when it names no spot.
  void update(float dt);
  // Draws the current spot; nothing when it names no spot.
  void draw(Kite::Graphics& graphics);

  // The current spot's screen box; all zero when it names no spot.
  math::Rectangle2<int> current_rect() const;
  // The part of it the spot draws on.
  math::Rectangle2<int> drawn_rect() const;
  // 0 when no spot has the id.
  float play_time(const std::string& spot_id) const;
  bool has_spot(const std::string& spot_id) const;
  // The spot's frame rate becomes the last rate set by an fps property
  // (at first 15) × factor; nothing when no spot has the id.
  void scale_fps(const std::string& spot_id, float factor);
  // On every spot, 0 (invisible) to 1 (opaque).
  void set_alpha(float alpha);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui

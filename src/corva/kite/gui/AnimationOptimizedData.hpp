#pragma once

#include <memory>
#include <string>

#include "corva/kite/gui/AnimationData.hpp"

namespace corva::kite {

// The frame table of an "_anim.dat" file: frames packed into the image at
// rectangles of their own, trimmed of empty borders, each with the offset of
// its rectangle inside the untrimmed frame box.
//
// The file is little-endian: a format byte (0), an int32 frame count (-2
// means that the count follows as the next int32), 25 bytes per frame (a
// record byte 0, then left, top, right, bottom, offset x, offset y as int32)
// and the frame width and height as int32.
class AnimationOptimizedData : public AnimationFrameTable {
 public:
  // False, with the table empty, when the file is missing, cannot be opened,
  // or is damaged: a count or size that the file does not hold.
  bool load(const std::string& path);
  // Replaces the file as a whole; false when it cannot be written.
  bool save(const std::string& path) const;

  void add_frame(const AnimationFrame& frame) { frames_.push_back(frame); }
  void set_frame_size(int width, int height) { frame_size_ = math::Point2<int>(width, height); }
};

// The "_anim.dat" file that belongs to an image path: the path's folder, its
// file name without extension, then "_anim.dat".
std::string animation_data_file(const std::string& image_path);

// The table of the image path's "_anim.dat" file, or null when there is none
// that can be read.
std::shared_ptr<AnimationOptimizedData> load_optimized_animation_data(const std::string& image_path);

}  // namespace corva::kite

#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::gui {

class MissionViewBase;

// Places the task slots of a mission view on points of the skin: the
// "position" of the holders path + "/slot.00001", "/slot.00002"... of the
// common property manager, read while they exist. Used once and dropped.
class MissionControlArranger {
 public:
  MissionControlArranger(const std::string& path, std::shared_ptr<MissionViewBase> view);
  ~MissionControlArranger();
  MissionControlArranger(const MissionControlArranger&) = delete;
  MissionControlArranger& operator=(const MissionControlArranger&) = delete;

  // Moves slot i onto point i; slots beyond the points keep their places.
  void arrange();
  int points_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui

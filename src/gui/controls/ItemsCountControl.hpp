#pragma once

#include <memory>
#include <string>

#include "corva/kite/screens/BasicStatic.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class ItemsCountMission;
}

namespace corva::tidewell::gui {

// The counter of one task of a search level's items-count mission: the
// picture of the item to find (faded until the task is complete), the found
// and target counts (none for a task of one item), a burst of stars along
// the picture's outline for each item of the task found, and once the task
// is complete a "complete" icon that swells and shrinks once and ends in a
// particle burst. Its layout is read under the skin path given (the mission
// view's id + "/items-count"); the view places and sizes it. The counts are
// read from the mission's task, which must outlive nothing: a mission gone
// leaves the last counts shown. Main thread only.
class ItemsCountControl : public kite::BasicStatic {
 public:
  // The task of that index of the mission. The item picture is the current
  // level's search-level picture of the task's item; without a session, or
  // off a search level, there is none.
  ItemsCountControl(const std::string& skin_path, core::Session* session,
                    const std::shared_ptr<const logic::ItemsCountMission>& mission, int task_index);
  ~ItemsCountControl() override;

  // Refreshes the counts and the picture's alpha; an id of this task bursts
  // stars; a task seen complete for the first time starts the icon's pulse.
  void on_item_taken(const std::string& item_id);

  const std::wstring& text() const;
  float image_alpha() const;
  // Where the item picture is drawn, in the control; placed at the first draw.
  math::Point2<int> image_position() const;
  int stars_shining() const;
  bool is_complete_shown() const;
  bool is_icon_animating() const;
  float icon_scale() const;
  bool has_particles() const;

  void on_update(float dt) override;
  void on_draw(Kite::Graphics& g) override;
  void on_moved() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::gui

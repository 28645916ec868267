#pragma once

// The tutorial on the packed game: a fresh player whose tutorial manager
// shows through a view the test chooses, and tuning values of the skin
// edited as the property editor would.

#include <memory>
#include <string>
#include <vector>

#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "core/TutorialViewBase.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "corva/kite/PropertyManagerRegistry.hpp"
#include "corva/kite/properties/Properties.hpp"
#include "corva/kite/properties/Property.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {

// Remembers what the tutorial asked it to show, as "show:id",
// "show_for:id" or "show_at:id@x,y", and shows nothing.
class RecordingTutorialView : public core::TutorialViewBase {
 public:
  void reset() override { shown.clear(); }
  void update(float) override {}
  bool show_at(const std::string& id, const corva::math::Point2<int>& point) override {
    return record("show_at:" + id + "@" + std::to_string(point.x) + "," + std::to_string(point.y), id);
  }
  bool show_for(const std::string& id, const std::shared_ptr<corva::tidewell::logic::Obj>& object) override {
    objects.push_back(object);
    return record("show_for:" + id, id);
  }
  bool show(const std::string& id) override { return record("show:" + id, id); }
  void hide(const std::string& id) override { std::erase(shown, id); }
  bool is_shown(const std::string& id) override { return std::find(shown.begin(), shown.end(), id) != shown.end(); }

  std::vector<std::string> asked;
  std::vector<std::shared_ptr<corva::tidewell::logic::Obj>> objects;

 private:
  bool record(const std::string& entry, const std::string& id) {
    asked.push_back(entry);
    shown.push_back(id);
    return true;
  }
  std::vector<std::string> shown;
};

// The value as the property editor leaves it: it wins over the skin's text.
inline void EditSkinValue(const std::string& path, const std::string& name, const std::string& value) {
  corva::kite::KitePropertyHolder holder(path, corva::kite::common_property_manager_id);
  holder.value_text(name, value);
  holder.properties()->find_property(name)->set_value(value);
}

class TutorialFixture : public GameDesktopFixture {
 protected:
  core::TutorialManager& Tutorial() { return session().tutorial_manager(); }

  // The manager shows on the screen system's top screen through the view.
  void ShowThrough(const std::shared_ptr<core::TutorialViewBase>& view) {
    Tutorial().set_view(view);
    Tutorial().set_screen_system(&screens());
  }

  static void EditSkinValue(const std::string& path, const std::string& name, const std::string& value) {
    screens_test::EditSkinValue(path, name, value);
  }
};

}  // namespace screens_test

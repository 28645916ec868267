// A resort level's desktop on the packed content, as the mini-game tests
// play it: the screen's size, the desktop's own children (the games among
// them) and clicks on the items offered on the buildings.
#pragma once

#include <vector>

#include "corva/kite/screens/ImagePushButton.hpp"
#include "corva/kite/screens/Input.hpp"
#include "engine/MemoryImage.hpp"
#include "engine/Widget.hpp"
#include "engine/WidgetManager.hpp"
#include "gui/controllers/MiniGameControl.hpp"
#include "gui/controls/BuildingItemsSelectorManager.hpp"
#include "gui/controls/click_button.hpp"
#include "logic/Building.hpp"
#include "logic/Item.hpp"
#include "screens/game_desktop_fixture.hpp"

namespace screens_test {

class MiniGameDesktopFixture : public GameDesktopFixture {
 protected:
  template <class T>
  std::vector<T*> ChildrenOf(const corva::kite::Control& parent) const {
    std::vector<T*> found;
    for (Kite::Widget* widget : parent.widget().children)
      if (auto* child = dynamic_cast<T*>(corva::kite::Control::control_of_widget(widget))) found.push_back(child);
    return found;
  }
  std::vector<gui::MiniGameControl*> Games() const { return ChildrenOf<gui::MiniGameControl>(*desktop); }

  // The player clicks the item's button on the building, which sends the
  // seller there; false when the building shows no such button.
  bool ClickItem(const corva::tidewell::logic::Building& building, const corva::tidewell::logic::Item& item) {
    auto* selectors = ChildrenOf<gui::BuildingItemsSelectorManager>(*desktop).front();
    const auto place = selectors->find_item_button_position(building, item);
    if (!place) return false;
    for (auto* button : ChildrenOf<corva::kite::ImagePushButton>(*selectors))
      if (button->position() == *place) controls_test::ClickButtonMiddle(input, *button);
    return true;
  }

  // Drawn as the screen draws its widgets, the level's root among them:
  // what the player sees, every building's animation at its place.
  Kite::MemoryImage& DrawLevel() {
    app->widgetManager->AddWidget(&root.widget());
    Kite::MemoryImage& picture = DrawFrame();
    app->widgetManager->RemoveWidget(&root.widget());
    return picture;
  }

  corva::kite::Input input;
};

}  // namespace screens_test

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gui/controllers/MiniGameId.hpp"

namespace corva::tidewell::core {
class Session;
}
namespace corva::tidewell::logic {
class Item;
}

namespace corva::tidewell::gui {

class MiniGameBase;

// Builds the mini-game of an item from its kind's "minigame_base": the
// "type" property of that path picks the kind. Lives as long as the desktop.
class MiniGameFactory {
 public:
  using Creator = std::function<std::shared_ptr<MiniGameBase>(const std::string& base_path)>;

  explicit MiniGameFactory(core::Session& session);

  // Empty when the item's kind has no mini-game; raises for an unknown "type".
  std::shared_ptr<MiniGameBase> create_minigame(const logic::Item& item);
  // The path the item's game is configured under; empty when it has none.
  const std::string& minigame_base(const logic::Item& item) const;

 private:
  core::Session& session_;
  std::map<MiniGameId, Creator> creators_;
};

}  // namespace corva::tidewell::gui

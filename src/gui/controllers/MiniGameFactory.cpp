/*
 * Turns an item into its mini-game by a chain of lookups: the item's name gives its kind, the
 * descriptor gives the kind's base path, and the "type" property under that path gives the class
 * to construct. The constructor fills the table of creators, so a further kind of game needs an
 * entry there as well as an id and a name.
 */
#include "gui/controllers/MiniGameFactory.hpp"

#include "core/ItemsDescriptor.hpp"
#include "core/Session.hpp"
#include "corva/kite/KitePropertyHolder.hpp"
#include "gui/controllers/MiniGameChooseActive.hpp"
#include "gui/controllers/MiniGameChooseRequired.hpp"
#include "gui/controllers/MiniGameZoneClick.hpp"
#include "logic/Item.hpp"
#include "logic/ItemKind.hpp"

namespace corva::tidewell::gui {

namespace {

template <class Game>
MiniGameFactory::Creator creator_of() {
  return [](const std::string& base_path) -> std::shared_ptr<MiniGameBase> {
    return std::make_shared<Game>(base_path);
  };
}

}  // namespace

MiniGameFactory::MiniGameFactory(core::Session& session)
    : session_(session),
      creators_{{MiniGameId::zone_click, creator_of<MiniGameZoneClick>()},
                {MiniGameId::choose_active, creator_of<MiniGameChooseActive>()},
                {MiniGameId::choose_required, creator_of<MiniGameChooseRequired>()}} {}

const std::string& MiniGameFactory::minigame_base(const logic::Item& item) const {
  return session_.items_descriptor().minigame_base(logic::item_kind_type_of(item.name()));
}

std::shared_ptr<MiniGameBase> MiniGameFactory::create_minigame(const logic::Item& item) {
  const std::string& base_path = minigame_base(item);
  // Leaves before the type is looked up, because the lookup raises for an empty type.
  if (base_path.empty()) return nullptr;
  const std::string type = kite::KitePropertyHolder(base_path, "common_property_manager_id").value_text("type", "");
  const auto creator = creators_.find(minigame_id_type_of(type));
  return creator == creators_.end() ? nullptr : creator->second(base_path);
}

}  // namespace corva::tidewell::gui

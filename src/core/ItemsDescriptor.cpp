/*
 * Loads a price and a mini-game base for each item kind and serves them from a map keyed by kind.
 * For each kind load_item() creates an info and a holder whose updaters write into that info. The
 * map owns the infos, while the updaters refer to them only weakly. A kind has to be loaded before
 * it is asked for, or the getters raise.
 */
#include "core/ItemsDescriptor.hpp"

#include <boost/lexical_cast.hpp>
#include <map>
#include <vector>

#include "core/ItemInfo.hpp"
#include "core/ItemUpdater.hpp"
#include "core/game_data_documents.hpp"
#include "corva/Exception.hpp"
#include "corva/enum_arithmetics.hpp"
#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::tidewell::core {

class ItemsDescriptor::Impl {
 public:
  // Answers null for a kind not loaded, so that each getter can raise its own message.
  const ItemInfo* find(logic::ItemKind kind) const {
    const auto found = infos.find(kind);
    return found == infos.end() ? nullptr : found->second.get();
  }

  std::map<int, std::shared_ptr<ItemInfo>> infos;
  // Kept so that edits of a record keep reaching its info.
  std::vector<std::shared_ptr<kite::KitePropertyHolder>> holders;
};

namespace {

// The whole text must be an optionally signed decimal number.
void store_price(const std::weak_ptr<ItemInfo>& info, const std::string& text) {
  // Parsed before anything is written: "-5" is accepted, while "12a" or an empty text throws and
  // leaves the old price in place.
  const int price = boost::lexical_cast<int>(text);
  if (const auto live = info.lock()) {
    live->price = price;
  }
}

void store_minigame_base(const std::weak_ptr<ItemInfo>& info, const std::string& text) {
  if (const auto live = info.lock()) {
    live->minigame_base = text;
  }
}

}  // namespace

ItemsDescriptor::ItemsDescriptor() : impl_(std::make_unique<Impl>()) {}

ItemsDescriptor::~ItemsDescriptor() = default;

bool ItemsDescriptor::load() {
  for (auto kind = logic::item_rubber_ring; kind < enum_end(kind); increment_enum(kind)) {
    load_item(kind);
  }
  return true;
}

void ItemsDescriptor::load_item(logic::ItemKind kind) {
  auto holder =
      std::make_shared<kite::KitePropertyHolder>("root/items/" + logic::name_of(kind), std::string(items_document_id));
  auto info = std::make_shared<ItemInfo>();
  holder->get_int("price", 0, std::make_shared<ItemUpdater>(info, store_price));
  holder->value_text("minigame_base", "", std::make_shared<ItemUpdater>(info, store_minigame_base));
  // Loading a kind again replaces its info here. The former holder stays in the list, but its
  // updaters can no longer lock the old info and write nothing.
  impl_->infos[kind] = std::move(info);
  impl_->holders.push_back(std::move(holder));
}

int ItemsDescriptor::price(logic::ItemKind kind) const {
  const ItemInfo* info = impl_->find(kind);
  if (info == nullptr) {
    raise_runtime_error(CORVA_HERE, "Attempt to take price from non-existent item");
  }
  return info->price;
}

// The reference points into the current info and ends when the kind is loaded again.
const std::string& ItemsDescriptor::minigame_base(logic::ItemKind kind) const {
  const ItemInfo* info = impl_->find(kind);
  if (info == nullptr) {
    raise_runtime_error(CORVA_HERE, "Attempt to take minigame base from non-existent item");
  }
  return info->minigame_base;
}

}  // namespace corva::tidewell::core

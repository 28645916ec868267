/*
 * Gives a holder its own item system and hands out references to it, which are valid only while
 * the holder lives.
 */
#include "logic/ItemHolder.hpp"

#include "corva/LogChannel.hpp"

namespace corva::tidewell::logic {

static corva::LogChannel channel("Logic.ItemHolder", corva::log_channel_info, 0);

ItemHolder::ItemHolder() = default;
ItemHolder::~ItemHolder() = default;

ItemSystem& ItemHolder::items() { return items_; }
const ItemSystem& ItemHolder::items() const { return items_; }
// The cast turns a negative capacity into a very large one.
void ItemHolder::set_capacity(int capacity) { items_.set_capacity(static_cast<unsigned int>(capacity)); }

}  // namespace corva::tidewell::logic

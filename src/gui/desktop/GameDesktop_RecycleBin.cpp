/*
 * Creates the level's recycle bin and handles trips to it. A click on the bin sends the seller
 * there if he has business, and the walk's end callback plays the bin's animation, shows the
 * garbage money and takes the trash out of the arriving cleaner's items. The arrival step takes a
 * general cleaner, and just the seller's kind gets a click chain step and is parked afterwards.
 */
#include <vector>

#include "core/BeachDescriptor.hpp"
#include "core/Session.hpp"
#include "core/TutorialManager.hpp"
#include "gui/characters/SubjectTrajectoryControllerBase.hpp"
#include "gui/controllers/SubjectCommonProperty.hpp"
#include "gui/controls/RecycleBinControl.hpp"
#include "gui/desktop/GameDesktop_Impl_.hpp"
#include "gui/common/sound_cues.hpp"
#include "logic/Cleaner.hpp"
#include "logic/Item.hpp"
#include "logic/ItemHolder.hpp"
#include "logic/ItemKind.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Seller.hpp"

namespace corva::tidewell::gui {

namespace {

constexpr const char* recycle_bin_group = "root/game/recycle-bin/";
const math::Vector2<int> garbage_money_offset{0, -120};

bool is_trash(const logic::Item& item) { return item.name() == logic::name_of(logic::item_trash); }

bool holds_trash(const logic::ItemSystem& items) {
  for (const std::shared_ptr<logic::Item>& item : items)
    if (is_trash(*item)) return true;
  return false;
}

// The seller is worth sending to the bin when he walks somewhere, carries
// more than his permanent items, or is busy with a timed action.
bool seller_has_business_at_bin(const logic::Seller& seller) {
  // With three retained items, carrying four gives 4 > 3 and the trip is allowed; carrying just
  // those three, he must be walking or held.
  const auto walk = subject_trajectory_controller(seller);
  return (walk && walk->targets_count() > 0) ||
         static_cast<int>(seller.items().size()) > seller.items().count_retained() || seller.is_held();
}

}  // namespace

void GameDesktop::Impl_::create_recycle_bin() {
  recycle_bin = std::make_shared<RecycleBinControl>(desktop, recycle_bin_group + session.current_beach_id());
  recycle_bin->set_on_click([this] { on_recycle_bin_clicked(); });
  add_renderer(recycle_bin);
}

// Before the level has its bin the cleaners have nowhere to go but the
// scene's origin.
math::Point2<int> GameDesktop::Impl_::recycle_bin_position() const {
  return recycle_bin ? recycle_bin->sort_point() : math::Point2<int>{0, 0};
}

void GameDesktop::Impl_::on_recycle_bin_clicked() {
  const std::shared_ptr<logic::Seller>& seller = game.seller();
  if (!seller || !seller_has_business_at_bin(*seller)) return;
  const math::Point2<int> bin = recycle_bin_position();
  // The callback runs after the walk, so it holds the seller weakly; if he is gone by then, the
  // arrival does nothing.
  const std::weak_ptr<logic::Cleaner> weak_seller = seller;
  move_subject(seller, {static_cast<float>(bin.x), static_cast<float>(bin.y)},
               [this, weak_seller] { on_reached_recycle_bin(weak_seller); });
  session.tutorial_manager().raise_recycle_bin_selected();
}

void GameDesktop::Impl_::on_reached_recycle_bin(const std::weak_ptr<logic::Cleaner>& cleaner) {
  const std::shared_ptr<logic::Cleaner> subject = cleaner.lock();
  if (!subject) return;
  if (recycle_bin) recycle_bin->play_animation();
  // This test must come before the trash is removed, or it would find none. The money effect is
  // added once a visit, however many pieces are carried.
  if (holds_trash(subject->items()))
    add_money_effect(recycle_bin_position(), session.beach(session.current_beach_id())->money_for_garbage(),
                     garbage_money_offset);
  remove_trash_items(subject->items());
  // The seller's trip to the bin counts as a served customer.
  if (subject->kind() == logic::cleaner_seller) {
    click_chain_controller->add_step();
    park_seller();
  }
  play_sound("cleaner-reached-recycle-bin");
}

void GameDesktop::Impl_::remove_trash_items(logic::ItemSystem& items) {
  // The pieces are gathered first because moving an item out changes the collection that the loop
  // walks.
  std::vector<std::shared_ptr<logic::Item>> trash;
  for (const std::shared_ptr<logic::Item>& item : items)
    if (is_trash(*item)) trash.push_back(item);
  if (trash.empty()) return;
  // This holder lives until the function returns, so it does not keep the pieces any longer than
  // that.
  logic::ItemHolder thrown_away;
  for (const std::shared_ptr<logic::Item>& item : trash) game.move_item_to(item, thrown_away);
}

}  // namespace corva::tidewell::gui

/*
 * Holds what all cleaner navigators share: the cleaner, the three callbacks and the guard for
 * delayed steps. Derived navigators decide where to walk and report through the fire functions,
 * which do nothing while a callback is unset. The free functions store and find a navigator under
 * one key, whatever its kind.
 */
#include "gui/controllers/CleanerNavigatorPropertyBase.hpp"

#include <utility>

#include "logic/Cleaner.hpp"
#include "logic/Item.hpp"
#include "logic/ItemSystem.hpp"
#include "logic/Obj.hpp"

namespace corva::tidewell::gui {

CleanerNavigatorPropertyBase::CleanerNavigatorPropertyBase(const std::shared_ptr<logic::Cleaner>& cleaner)
    : cleaner_(cleaner) {}

CleanerNavigatorPropertyBase::~CleanerNavigatorPropertyBase() = default;

void CleanerNavigatorPropertyBase::set_begin_clean_callback(BeginCleanCallback callback) {
  begin_clean_callback_ = std::move(callback);
}

void CleanerNavigatorPropertyBase::set_end_clean_callback(EndCleanCallback callback) {
  end_clean_callback_ = std::move(callback);
}

void CleanerNavigatorPropertyBase::set_recycle_bin_callback(RecycleBinCallback callback) {
  recycle_bin_callback_ = std::move(callback);
}

// By default new trash is ignored; a navigator that seeks trash by itself overrides this.
void CleanerNavigatorPropertyBase::on_trash_appeared(const std::shared_ptr<logic::Item>&) {}

const std::weak_ptr<logic::Cleaner>& CleanerNavigatorPropertyBase::cleaner() const { return cleaner_; }

void CleanerNavigatorPropertyBase::fire_begin_clean(const std::weak_ptr<logic::Item>& trash) const {
  if (begin_clean_callback_) begin_clean_callback_(trash);
}

void CleanerNavigatorPropertyBase::fire_end_clean(const std::weak_ptr<logic::Item>& trash) const {
  if (end_clean_callback_) end_clean_callback_(cleaner_, trash);
}

void CleanerNavigatorPropertyBase::fire_recycle_bin() const {
  if (recycle_bin_callback_) recycle_bin_callback_(cleaner_);
}

std::function<void()> CleanerNavigatorPropertyBase::while_alive(std::function<void()> step) {
  // weak_from_this() is empty until a shared pointer owns the navigator, so a step wrapped in a
  // constructor would never run.
  return [navigator = weak_from_this(), step = std::move(step)] {
    if (navigator.lock()) step();
  };
}

bool can_carry_more(const logic::Cleaner& cleaner) {
  const int capacity = cleaner.items().capacity();
  // With capacity 3, two items leave room and three do not; capacity 0 never has room and a
  // negative one always does. The size is cast so that the comparison stays signed.
  return capacity < 0 || static_cast<int>(cleaner.items().size()) < capacity;
}

std::shared_ptr<CleanerNavigatorPropertyBase> cleaner_navigator_property(const logic::Obj& object) {
  return logic::property<CleanerNavigatorPropertyBase>(object);
}

void set_cleaner_navigator_property(logic::Cleaner& cleaner, std::shared_ptr<CleanerNavigatorPropertyBase> navigator) {
  // The key is the base class's name, not that of the navigator's real type, so that a lookup by
  // the base class finds every kind.
  cleaner.set_property(corva::type_name<CleanerNavigatorPropertyBase>(), std::move(navigator));
}

}  // namespace corva::tidewell::gui

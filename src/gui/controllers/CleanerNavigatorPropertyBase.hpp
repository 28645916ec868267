#pragma once

#include <functional>
#include <memory>

#include "corva/type_name.hpp"
#include "logic/ObjProperty.hpp"

namespace corva::tidewell::logic {
class Cleaner;
class Item;
class Obj;
}  // namespace corva::tidewell::logic

namespace corva::tidewell::gui {

// Walks a cleaner between trash, the recycle bin and its parking position
// and tells the desktop when a piece of trash is taken, when its cleaning
// ends and when the bin is reached. Every kind of cleaner has its own
// navigator; all are kept under this class's key. The callbacks get weak
// pointers: the receiver checks that the objects still exist. Callbacks
// that are not set are skipped. Game thread only.
class CleanerNavigatorPropertyBase : public logic::ObjProperty,
                                     public std::enable_shared_from_this<CleanerNavigatorPropertyBase> {
 public:
  using BeginCleanCallback = std::function<void(const std::weak_ptr<logic::Item>& trash)>;
  using EndCleanCallback =
      std::function<void(const std::weak_ptr<logic::Cleaner>& cleaner, const std::weak_ptr<logic::Item>& trash)>;
  using RecycleBinCallback = std::function<void(const std::weak_ptr<logic::Cleaner>& cleaner)>;

  explicit CleanerNavigatorPropertyBase(const std::shared_ptr<logic::Cleaner>& cleaner);
  ~CleanerNavigatorPropertyBase() override;

  void set_begin_clean_callback(BeginCleanCallback callback);
  void set_end_clean_callback(EndCleanCallback callback);
  void set_recycle_bin_callback(RecycleBinCallback callback);

  // A new piece of trash lies on the beach (positioned, with its visual and
  // trash properties). Only a cleaner that works by itself acts on it.
  virtual void on_trash_appeared(const std::shared_ptr<logic::Item>& trash);
  // The cleaner, sent by the player, has reached the trash and can carry more.
  virtual void clean_trash(const std::weak_ptr<logic::Item>& trash) = 0;

 protected:
  const std::weak_ptr<logic::Cleaner>& cleaner() const;
  void fire_begin_clean(const std::weak_ptr<logic::Item>& trash) const;
  void fire_end_clean(const std::weak_ptr<logic::Item>& trash) const;
  void fire_recycle_bin() const;
  // The step, run only while this navigator lives: walks and timed actions
  // may report after the navigator has gone with its cleaner.
  std::function<void()> while_alive(std::function<void()> step);

 private:
  std::weak_ptr<logic::Cleaner> cleaner_;
  BeginCleanCallback begin_clean_callback_;
  EndCleanCallback end_clean_callback_;
  RecycleBinCallback recycle_bin_callback_;
};

// Takes more items: below its capacity, or without one (capacity -1).
bool can_carry_more(const logic::Cleaner& cleaner);

// The navigator of any kind of cleaner; empty when the object has none.
std::shared_ptr<CleanerNavigatorPropertyBase> cleaner_navigator_property(const logic::Obj& object);

// Sets the navigator on the cleaner under the key that all kinds share.
void set_cleaner_navigator_property(logic::Cleaner& cleaner, std::shared_ptr<CleanerNavigatorPropertyBase> navigator);

}  // namespace corva::tidewell::gui

CORVA_TYPE_NAME(corva::tidewell::gui::CleanerNavigatorPropertyBase,
                "class corva::tidewell::gui::CleanerNavigatorPropertyBase");

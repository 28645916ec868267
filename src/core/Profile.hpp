#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/ProfileProperty.hpp"
#include "corva/io/Object.hpp"
#include "corva/type_name.hpp"

namespace corva::tidewell::core {

// One player: a name and the player's state objects (its properties), each
// kept under the type name of its class. While a level runs the profile also
// holds the working copy of its open transaction, which is never saved: a
// level's changes reach the stored campaign only by a commit.
//
// Copies share the property objects.
class Profile : public corva::io::Object {
 public:
  // Keyed by type name, in ascending byte order of the key.
  using Properties = std::map<std::string, std::shared_ptr<ProfileProperty>>;

  // The record version written; it is read and ignored.
  static constexpr std::int32_t record_version = 0;

  Profile();
  explicit Profile(std::string name);
  Profile(const Profile&);
  Profile& operator=(const Profile&);
  ~Profile() override;

  const std::string& name() const { return name_; }

  // The property of class T: the open transaction's working copy first, then
  // the stored one; empty when the profile has none or the object stored under
  // T's name is of another class. Never creates one.
  template <class T>
  std::shared_ptr<T> find_property() const {
    return std::dynamic_pointer_cast<T>(find_property_by_type_name(corva::type_name<T>()));
  }
  std::shared_ptr<ProfileProperty> find_property_by_type_name(const std::string& type_name) const;

  // Stores the property under the type name of T, replacing an earlier one.
  template <class T>
  void set_property(std::shared_ptr<T> property) {
    set_property_by_type_name(corva::type_name<T>(), std::move(property));
  }
  void set_property_by_type_name(const std::string& type_name, std::shared_ptr<ProfileProperty> property);

  // Whether a campaign is stored; an open transaction does not count.
  bool has_campaign_player() const;

  // The stored properties, the only ones that are saved.
  const Properties& properties() const { return properties_; }

  // Transactions over the campaign: open makes a working copy of the stored
  // CampaignPlayer, commit assigns it back into the stored object (which keeps
  // its identity), rollback drops it.
  bool is_transaction_opened() const;
  // Raises "Attempt to open non-closed transaction" when one is open.
  void open_transaction();
  // Raises "Attempt to commit non-opened transaction" when none is open.
  void commit_transaction();
  // Raises "Attempt to rollback non-opened transaction" when none is open.
  void rollback_transaction();

  // The Profile record: version, name and the stored properties.
  void save(corva::io::OStream& stream) const override;
  // Reads the record; the name and the stored properties are replaced. A
  // property whose object is not of the class its key names is damage: it is
  // dropped and the stream fails.
  void load(corva::io::IStream& stream) override;

 private:
  Properties properties_;
  std::string name_;
  Properties transaction_properties_;
};

}  // namespace corva::tidewell::core

CORVA_TYPE_NAME(corva::tidewell::core::Profile, "class corva::tidewell::core::Profile");

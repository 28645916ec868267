#include "core/Profile.hpp"

#include <typeinfo>

#include "core/CampaignPlayer.hpp"
#include "corva/AbstractFactory.hpp"
#include "corva/Exception.hpp"
#include "corva/io/IStream.hpp"
#include "corva/io/OStream.hpp"
#include "corva/io/OwnedTextErrorInfo.hpp"
#include "corva/io/containers.hpp"
#include "corva/io/counted_references.hpp"

namespace corva::tidewell::core {

namespace {

const char* const transaction_source = "inc\\core/Profile";

// Only the campaign takes part in transactions.
const std::string& transaction_key() {
  static const std::string key = corva::type_name<CampaignPlayer>();
  return key;
}

// Whether the object is of the class the key names; an empty entry holds no
// object to mistake.
bool holds_class_of_key(const Profile::Properties::value_type& entry) {
  if (!entry.second) return true;
  const ProfileProperty& property = *entry.second;
  const char* actual = corva::type_name_of(typeid(property));
  return actual != nullptr && entry.first == actual;
}

// A stored property is found by the class its key names and used as one: an
// object of another class under that key must never reach its users.
void drop_properties_of_other_classes(Profile::Properties& properties, corva::io::IStream& stream) {
  for (auto entry = properties.begin(); entry != properties.end();) {
    if (holds_class_of_key(*entry)) {
      ++entry;
      continue;
    }
    const corva::io::OwnedTextErrorInfo info("Profile property of another class than its key " + entry->first);
    entry = properties.erase(entry);
    stream.setstate(corva::io::Stream::failbit, &info);
  }
}

}  // namespace

Profile::Profile() = default;

Profile::Profile(std::string name) : name_(std::move(name)) {}

Profile::Profile(const Profile&) = default;

Profile& Profile::operator=(const Profile&) = default;

Profile::~Profile() = default;

std::shared_ptr<ProfileProperty> Profile::find_property_by_type_name(const std::string& type_name) const {
  for (const Properties* map : {&transaction_properties_, &properties_}) {
    const auto found = map->find(type_name);
    if (found != map->end()) return found->second;
  }
  return {};
}

void Profile::set_property_by_type_name(const std::string& type_name, std::shared_ptr<ProfileProperty> property) {
  properties_[type_name] = std::move(property);
}

bool Profile::has_campaign_player() const { return properties_.contains(transaction_key()); }

bool Profile::is_transaction_opened() const { return transaction_properties_.contains(transaction_key()); }

void Profile::open_transaction() {
  if (is_transaction_opened())
    corva::raise_runtime_error({transaction_source, 68, "corva::tidewell::core::Profile::open_transaction"},
                               "Attempt to open non-closed transaction");
  const std::shared_ptr<CampaignPlayer> current = find_property<CampaignPlayer>();
  // Callers open transactions only for a campaign that has been set up; a
  // profile without one must not crash the level flow.
  if (!current) corva::raise_runtime_error(CORVA_HERE, "Cannot open transaction of a profile without campaign");
  transaction_properties_[transaction_key()] = std::make_shared<CampaignPlayer>(*current);
}

void Profile::commit_transaction() {
  const auto found = transaction_properties_.find(transaction_key());
  if (found == transaction_properties_.end())
    corva::raise_runtime_error({transaction_source, 81, "corva::tidewell::core::Profile::commit_transaction"},
                               "Attempt to commit non-opened transaction");
  const std::shared_ptr<CampaignPlayer> working = std::static_pointer_cast<CampaignPlayer>(found->second);
  transaction_properties_.erase(found);
  if (const std::shared_ptr<CampaignPlayer> stored = find_property<CampaignPlayer>())
    *stored = *working;
  else
    properties_[transaction_key()] = working;  // the stored campaign went meanwhile: keep the level's state
}

void Profile::rollback_transaction() {
  if (transaction_properties_.erase(transaction_key()) == 0)
    corva::raise_runtime_error({transaction_source, 95, "corva::tidewell::core::Profile::rollback_transaction"},
                               "Attempt to rollback non-opened transaction");
}

void Profile::save(corva::io::OStream& stream) const { stream << record_version << name_ << properties_; }

void Profile::load(corva::io::IStream& stream) {
  std::int32_t version = 0;
  stream >> version >> name_;
  // Each property is read as the class its key names when the name in its
  // tag names no class: the tags are shared by every record of the file, so
  // one damaged name in a player's record must not leave the later players'
  // properties without a class.
  corva::io::read_shared_map(stream, properties_, [](const std::string& key) {
    return corva::io::IStream::RecordReading{corva::find_factory(key)};
  });
  drop_properties_of_other_classes(properties_, stream);
}

}  // namespace corva::tidewell::core

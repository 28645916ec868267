#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "corva/RefPtr.hpp"

namespace corva::io::stream {

// Per stream: what its shared references became, by object address, so that
// one object shared by several pointers is written once and comes back shared.
// It holds one reference of each kind per remembered object until the stream
// resets it or is destroyed.
class BoostRegistry {
 public:
  virtual ~BoostRegistry() = default;

  // The counted reference remembered for the object at `address`; empty when
  // none, or when it was remembered as a reference of another type.
  template <class T>
  RefPtr<T> shared_for(const void* address) const {
    const auto* held = held_as<HeldRef<T>>(address, &Entry::counted);
    return held ? held->ref : RefPtr<T>();
  }

  // The shared pointer remembered for the object at `address`; empty as above.
  template <class T>
  std::shared_ptr<T> owner_for(const void* address) const {
    const auto* held = held_as<HeldOwner<T>>(address, &Entry::owner);
    return held ? held->owner : std::shared_ptr<T>();
  }

  // Whether anything of another type than T is remembered for `address`: a
  // second, independent owner must never be made for such an object.
  template <class T>
  bool held_as_other_type(const void* address) const {
    const auto found = entries_.find(address);
    if (found == entries_.end()) return false;
    const Entry& entry = found->second;
    return (entry.counted && !dynamic_cast<const HeldRef<T>*>(entry.counted.get())) ||
           (entry.owner && !dynamic_cast<const HeldOwner<T>*>(entry.owner.get()));
  }

  template <class T>
  void remember_counted(const void* address, const RefPtr<T>& counted) {
    entries_[address].counted = std::make_unique<HeldRef<T>>(counted);
  }

  template <class T>
  void remember_shared(const std::shared_ptr<T>& owner, const RefPtr<T>& counted, const void* address) {
    Entry& entry = entries_[address];
    entry.owner = std::make_unique<HeldOwner<T>>(owner);
    entry.counted = std::make_unique<HeldRef<T>>(counted);
  }

  // The count record written for the references to the object at `address`:
  // its address is the identity of the object's control block in the stream,
  // and its value is always 0 (counts are rebuilt on reading).
  const std::int32_t& count_record(const void* address) { return entries_[address].count_record; }

 private:
  struct Held {
    virtual ~Held() = default;
  };
  template <class T>
  struct HeldRef : Held {
    explicit HeldRef(RefPtr<T> held) : ref(std::move(held)) {}
    RefPtr<T> ref;
  };
  template <class T>
  struct HeldOwner : Held {
    explicit HeldOwner(std::shared_ptr<T> held) : owner(std::move(held)) {}
    std::shared_ptr<T> owner;
  };
  struct Entry {
    std::unique_ptr<Held> counted;
    std::unique_ptr<Held> owner;
    std::int32_t count_record = 0;
  };

  template <class H>
  const H* held_as(const void* address, std::unique_ptr<Held> Entry::*member) const {
    const auto found = entries_.find(address);
    return found == entries_.end() ? nullptr : dynamic_cast<const H*>((found->second.*member).get());
  }

  std::unordered_map<const void*, Entry> entries_;
};

}  // namespace corva::io::stream

#pragma once

#include "corva/PtrRefs.hpp"

#include <utility>

namespace corva {

// A shared pointer over a PtrRefs control block. The counts are not atomic: a
// RefPtr and its copies stay on the thread that made them.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  // Takes ownership of object (may be null); the block is made here.
  explicit RefPtr(T* object) : object_(object), refs_(object ? new PtrRefsImpl<T>(object) : nullptr) {}
  RefPtr(const RefPtr& other) : object_(other.object_), refs_(other.refs_) {
    if (refs_) refs_->add_ref();
  }
  RefPtr(RefPtr&& other) noexcept
      : object_(std::exchange(other.object_, nullptr)), refs_(std::exchange(other.refs_, nullptr)) {}
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    std::swap(refs_, other.refs_);
    return *this;
  }
  ~RefPtr() { reset(); }

  void reset() {
    PtrRefs* refs = std::exchange(refs_, nullptr);
    object_ = nullptr;
    if (refs) refs->release();
  }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  long use_count() const { return refs_ ? refs_->use_count : 0; }

 private:
  T* object_ = nullptr;
  PtrRefs* refs_ = nullptr;
};

}  // namespace corva

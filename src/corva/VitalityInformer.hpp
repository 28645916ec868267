#pragma once

namespace corva {

// Hands out weak references to the object that derives from it, so that code
// holding the object across a callback can tell whether it was destroyed.
// The shared record is made on the first request; the counts are plain
// integers: an informer and its references live on one thread.
class VitalityInformer {
 public:
  struct Record {
    int count = 0;
    bool alive = true;
  };

  VitalityInformer() = default;
  // A copy is a new object with references of its own.
  VitalityInformer(const VitalityInformer&) {}
  VitalityInformer& operator=(const VitalityInformer&) { return *this; }
  ~VitalityInformer();

  // The record with one more count for the requester.
  Record* vitality_record();

  // Drops one count of a record and frees it at 0.
  static void release(Record* record);

 private:
  Record* record_ = nullptr;
};

// A reference that yields the object while it lives and null afterwards.
template <class T>
class VitalityRef {
 public:
  VitalityRef() = default;
  explicit VitalityRef(T& object) : record_(object.vitality_record()), object_(&object) {}
  VitalityRef(const VitalityRef& other) { copy_from(other); }
  VitalityRef& operator=(const VitalityRef& other) {
    if (this != &other) {
      reset();
      copy_from(other);
    }
    return *this;
  }
  ~VitalityRef() { reset(); }

  T* get() const { return record_ != nullptr && record_->alive ? object_ : nullptr; }

  void reset() {
    VitalityInformer::release(record_);
    record_ = nullptr;
    object_ = nullptr;
  }

 private:
  // A copy of a dead reference is empty: it takes no count of a record that
  // may be freed under it.
  void copy_from(const VitalityRef& other) {
    if (other.get() == nullptr) return;
    record_ = other.record_;
    object_ = other.object_;
    ++record_->count;
  }

  VitalityInformer::Record* record_ = nullptr;
  T* object_ = nullptr;
};

}  // namespace corva

/*
 * Keeps a counted record that outlives the object while references still hold it.
 */
#include "corva/VitalityInformer.hpp"

namespace corva {

VitalityInformer::~VitalityInformer() {
  if (record_ == nullptr) return;
  record_->alive = false;
  release(record_);
}

VitalityInformer::Record* VitalityInformer::vitality_record() {
  if (record_ == nullptr) {
    // One count is the informer's own, dropped in its destructor; the other is the requester's.
    record_ = new Record{2, true};
  } else {
    ++record_->count;
  }
  return record_;
}

void VitalityInformer::release(Record* record) {
  if (record != nullptr && --record->count == 0) delete record;
}

}  // namespace corva

#pragma once

namespace corva::kite {
class KitePropertyHolder;
}

namespace corva::tidewell::core {

// The per-kind data of a tutorial close event, always held by shared
// pointer. Every data carries a lifetime in seconds, 0 unless the kind reads
// one.
class TutorialCloseEventData {
 public:
  virtual ~TutorialCloseEventData() = default;

  // Whether this data (an action's) accepts the other (a reported event's of
  // the same kind).
  virtual bool matches(const TutorialCloseEventData& other) const = 0;
  // Reads the data's attributes from an action's "/close-event" element; most
  // kinds have none. Always true.
  virtual bool load(kite::KitePropertyHolder& holder);

  float lifetime() const { return lifetime_; }

 protected:
  float lifetime_ = 0;
};

}  // namespace corva::tidewell::core

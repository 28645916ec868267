#pragma once

namespace Kite {

// The music interface. This base plays nothing: it is the interface of a run
// without sound, and the base of the music back ends.
class MusicInterface {
 public:
  virtual ~MusicInterface() = default;
  virtual void ApplyVolume(double volume) { (void)volume; }
  virtual void Tick() {}
  virtual void Silence() {}
};

}  // namespace Kite

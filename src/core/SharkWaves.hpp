#pragma once

#include <memory>
#include <string>

namespace corva::tidewell::core {

// One wave of sharks: between the least and the greatest number of sharks,
// then the time until the next wave.
struct SharkWave {
  unsigned min_n_sharks = 0;
  unsigned max_n_sharks = 0;
  float time_to_next_wave = 0;  // seconds
};

// The shark waves of a normal level ("wave." nodes of its "/sharks" section),
// in number order up to the first missing number.
class SharkWaves {
 public:
  // Stores the section's holder path and the document id; reads nothing.
  SharkWaves(const std::string& path, const std::string& document_id);
  ~SharkWaves();
  SharkWaves(const SharkWaves&) = delete;
  SharkWaves& operator=(const SharkWaves&) = delete;

  // Reads the waves; answers true.
  bool load();
  unsigned size() const;
  // Copies at most `maximum` waves, in order; answers how many.
  unsigned copy_to(SharkWave* destination, unsigned maximum) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace corva::tidewell::core

/*
 * Reads a numbered list of wave nodes into memory: construction only stores where to look, load()
 * fills the list, and size() and copy_to() serve it, finding it empty until then.
 */
#include "core/SharkWaves.hpp"

#include <algorithm>
#include <vector>

#include "core/numbered_holders.hpp"
#include "core/read_once.hpp"
#include "corva/kite/KitePropertyHolder.hpp"

namespace corva::tidewell::core {

struct SharkWaves::Impl {
  std::string document_id;
  std::string path;
  std::vector<SharkWave> waves;
};

SharkWaves::SharkWaves(const std::string& path, const std::string& document_id) : impl_(std::make_unique<Impl>()) {
  impl_->document_id = document_id;
  impl_->path = path;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SharkWaves::~SharkWaves() = default;

bool SharkWaves::load() {
  // Makes a repeated load replace the earlier waves instead of adding to them.
  impl_->waves.clear();
  for (const std::string& wave_path : numbered_holder_paths(impl_->document_id, impl_->path + "/waves/wave.")) {
    kite::KitePropertyHolder holder(wave_path, impl_->document_id);
    SharkWave wave;
    wave.min_n_sharks = read_int_as_unsigned(holder, "min_n_sharks", 0);
    wave.max_n_sharks = read_int_as_unsigned(holder, "max_n_sharks", 0);
    wave.time_to_next_wave = holder.get_float("time_to_next_wave", 0.0f);
    impl_->waves.push_back(wave);
  }
  return true;
}

unsigned SharkWaves::size() const { return static_cast<unsigned>(impl_->waves.size()); }

unsigned SharkWaves::copy_to(SharkWave* destination, unsigned maximum) const {
  // With 3 waves, a maximum of 5 copies 3 and a maximum of 2 copies the first 2.
  const unsigned n = std::min(maximum, size());
  std::copy_n(impl_->waves.begin(), n, destination);
  return n;
}

}  // namespace corva::tidewell::core

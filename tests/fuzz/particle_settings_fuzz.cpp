// A particle settings file read as the skin's effects read one, then emitted,
// stepped and drawn, so that whatever values it holds reach the particles.
#include <cstdint>
#include <string>

#include "corva/kite/particles/ParticleManager.hpp"
#include "engine/Graphics.hpp"
#include "engine/MemoryImage.hpp"
#include "fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz_support::write_input("effect.psi", data, size);
  const corva::kite::ParticleSettings settings = corva::kite::load_particle_settings(path);
  Kite::MemoryImage spark;
  spark.Create(3, 3);
  Kite::MemoryImage screen;
  screen.Create(32, 32);
  corva::kite::ParticleManager manager;
  corva::kite::ParticleEmitter* emitter = manager.add_emitter(&spark, settings, 16, 16);
  manager.update(0.05f);
  // The manager frees an emitter once it has finished; a game asks first too.
  if (manager.contains(emitter)) emitter->set_position(20, 10, false);
  manager.update(0.05f);
  Kite::Graphics graphics(&screen);
  manager.draw(&graphics);
  return 0;
}

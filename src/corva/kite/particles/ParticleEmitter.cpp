/*
 * Simulates and draws the particles of one effect. Living particles fill the front of the array
 * particles_, up to live_count_, and clock_ tells whether new ones are still emitted. update()
 * turns elapsed time into steps; a step advances the clock, moves and removes particles, then
 * emits new ones between the previous and the current position. draw() paints the living ones and
 * changes nothing in the simulation.
 */
#include "corva/kite/particles/ParticleEmitter.hpp"

#include <cmath>

#include "corva/math/random.hpp"
#include "engine/Graphics.hpp"
#include "engine/Image.hpp"
#include "engine/KiteAppBase.hpp"
#include "engine/Transform.hpp"
#include "engine/Truncate.hpp"

namespace corva::kite {

namespace {

using Vec = math::Vector2<float>;

constexpr float half_pi = 1.5707964f;
constexpr int normal_mode = 0;
constexpr int additive_mode = 1;

float rand_between(float lo, float hi) { return math::random_float(lo, hi); }

// A value drawn between start and the point `variance` of the way to end.
float rand_towards(float start, float end, float variance) {
  // From 10 to 20 with variance 0.5 the draw lies between 10 and 15; variance 0 gives start
  // itself.
  return rand_between(start, start + (end - start) * variance);
}

// The unit vector of v; a zero vector stays zero.
Vec normalised(Vec v) {
  const float squared = v.x * v.x + v.y * v.y;
  // Written as a negation so that NaN is caught together with zero, before the division.
  if (!(squared > 0)) return {};
  const float inverse = 1.0f / std::sqrt(squared);
  return {v.x * inverse, v.y * inverse};
}

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }

// The particle's colour as the drawing takes it: each channel × 255 truncated
// and packed into one ARGB word, so out-of-range channels wrap as they pack.
Kite::Color packed_color(const float (&color)[4]) {
  const auto channel = [](float value) { return static_cast<std::uint32_t>(Kite::TruncateToInt(value * 255.0f)); };
  const std::uint32_t argb =
      (channel(color[3]) << 24) + (channel(color[0]) << 16) + (channel(color[1]) << 8) + channel(color[2]);
  return Kite::Color(argb);
}

bool drawing_through_3d() { return Kite::gAppBase != nullptr && Kite::gAppBase->Is3DAccelerated(); }

}  // namespace

// A step rate of 50 gives steps of 0.02 s. A rate of 0 gives period 0, which update() takes as one
// step per call over the whole elapsed time.
ParticleEmitter::ParticleEmitter(const ParticleSettings& settings, Kite::Image* image, float step_rate)
    : settings_(settings),
      image_(image),
      additive_((settings.flags & ParticleSettings::normal_blending) == 0),
      step_period_(step_rate == 0 ? 0.0f : 1.0f / step_rate) {}

void ParticleEmitter::start(float x, float y) {
  // Stopping first makes set_position() take the new place as the previous one too, so the first
  // births do not spread from the old place. Particles still alive are kept.
  stop(false);
  set_position(x, y, false);
  restart_clock();
}

void ParticleEmitter::stop(bool clear_particles) {
  // Ends emission alone; particles left alive go on moving and ageing in update() until their
  // lifetime is over.
  clock_ = stopped;
  if (clear_particles) live_count_ = 0;
}

void ParticleEmitter::restart_clock() {
  // step() counts a clock of 0 or more up to the duration, so the endless marker must be negative
  // to be left alone.
  clock_ = settings_.duration == endless ? endless : 0.0f;
  step_accumulator_ = 0;
}

void ParticleEmitter::set_position(float x, float y, bool move_particles) {
  const Vec target{x, y};
  if (move_particles) {
    const Vec offset = target - position_;
    for (int i = 0; i < live_count_; ++i) particles_[i].position = particles_[i].position + offset;
    // Shifted along with the particles, so the whole effect moves and the next births do not smear
    // across the jump.
    previous_position_ = previous_position_ + offset;
  } else {
    // While emitting, the old place is kept so that the next step spreads its births along the
    // move.
    previous_position_ = clock_ == stopped ? target : position_;
  }
  position_ = target;
}

void ParticleEmitter::update(float seconds) {
  if (step_period_ == 0) {
    step(seconds);
    return;
  }
  step_accumulator_ += seconds;
  // At most one step runs per call, and whole periods beyond it are dropped: with a period of 0.02
  // s and 0.05 s gathered, one step runs and about 0.01 s remains.
  if (step_accumulator_ < step_period_) return;
  step(step_period_);
  while (step_accumulator_ >= step_period_) step_accumulator_ -= step_period_;
}

void ParticleEmitter::step(float seconds) {
  if (clock_ >= 0) {
    clock_ += seconds;
    if (clock_ >= settings_.duration) clock_ = stopped;
  }
  // Moving comes before emitting, so new particles are not aged in the step of their birth. The
  // clock comes before both, so the step that reaches the duration emits nothing.
  move_particles(seconds);
  if (clock_ != stopped) emit(seconds);
  // Catching up last keeps a resting emitter from spreading later births along an old move.
  previous_position_ = position_;
}

void ParticleEmitter::move_particles(float dt) {
  for (int i = 0; i < live_count_;) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the gap, and i stays put because that particle has not been
      // moved yet. Removal therefore changes the drawing order.
      p = particles_[--live_count_];
      continue;
    }
    // n points from the emitter to the particle, so positive radial values push outwards and
    // tangential ones at a right angle: n = (1, 0) gives (0, 1). At the emitter's own position n
    // is zero and neither acts.
    const Vec n = normalised(p.position - position_);
    const Vec acceleration = n * p.radial + Vec{-n.y, n.x} * p.tangential;
    p.velocity = p.velocity + acceleration * dt;
    p.velocity.y += p.gravity * dt;
    // Velocities are per step, so the position takes the whole velocity.
    p.position = p.position + p.velocity;
    p.spin += p.spin_rate * dt;
    p.size += p.size_rate * dt;
    for (int c = 0; c < 4; ++c) p.color[c] += p.color_rate[c] * dt;
    ++i;
  }
}

void ParticleEmitter::emit(float seconds) {
  // The fraction is carried between steps: a rate of 30 over 0.02 s is 0.6, so the first step
  // emits none and the second, with 1.2 due, emits one and carries 0.2.
  const float due = static_cast<float>(settings_.rate) * seconds + emission_carry_;
  const float whole = std::trunc(due);
  emission_carry_ = due - whole;
  for (float n = 0; n < whole; ++n) {
    if (live_count_ == max_particles) {
      // What does not fit is dropped, with the fraction carried so far.
      emission_carry_ = 0;
      return;
    }
    emit_one(particles_[live_count_++]);
  }
}

// The slot may hold a dead particle's data, so every field is set here. The lifetime is drawn
// first because the rates divide by it.
void ParticleEmitter::emit_one(Particle& p) {
  const ParticleSettings& s = settings_;
  p.age = 0;
  p.lifetime = rand_between(s.life_min, s.life_max);

  // Spread along the way the emitter travelled in this step, with a jitter.
  p.position = previous_position_ + (position_ - previous_position_) * rand_between(0, 1);
  p.position.x += rand_between(-2, 2);
  p.position.y += rand_between(-2, 2);

  // Direction 0 is (0, -1), towards smaller y. A spread of 1 varies the angle by up to 0.5 radians
  // to either side.
  float angle = s.direction - half_pi + rand_between(0, s.spread) - s.spread / 2;
  if (s.follow_movement != 0) {
    // Direction 0 then points back along the movement: a trail.
    const Vec back = previous_position_ - position_;
    // After a move by (10, 0), back is (-10, 0) and atan2 gives pi; half_pi cancels the one
    // subtracted above, so direction 0 points to -x.
    angle += std::atan2(back.y, back.x) + half_pi;
  }
  p.velocity = Vec{std::cos(angle), std::sin(angle)} * rand_between(s.speed_min, s.speed_max);
  p.gravity = rand_between(s.gravity_min, s.gravity_max);
  p.radial = rand_between(s.radial_min, s.radial_max);
  p.tangential = rand_between(s.tangential_min, s.tangential_max);

  p.size = rand_towards(s.size_start, s.size_end, s.size_variance);
  // The rate runs from the drawn size, not size_start, so the end value is met whatever was drawn:
  // from 1 to 2 over 4 s is 0.25 per second.
  p.size_rate = (s.size_end - p.size) / p.lifetime;
  p.spin = rand_towards(s.spin_start, s.spin_end, s.spin_variance);
  p.spin_rate = (s.spin_end - p.spin) / p.lifetime;
  for (int c = 0; c < 4; ++c) {
    const float variance = c == 3 ? s.alpha_variance : s.color_variance;
    p.color[c] = rand_towards(s.color_start[c], s.color_end[c], variance);
    p.color_rate[c] = (s.color_end[c] - p.color[c]) / p.lifetime;
  }
}

void ParticleEmitter::draw(Kite::Graphics* graphics) {
  if (graphics == nullptr || image_ == nullptr) return;
  const int saved_mode = graphics->GetDrawMode();
  // Only the normal and additive modes are exchanged for each other; another mode set by the
  // caller stays in force.
  if (additive_ && saved_mode == normal_mode) graphics->SetDrawMode(additive_mode);
  if (!additive_ && saved_mode == additive_mode) graphics->SetDrawMode(normal_mode);
  graphics->SetColorizeImages(true);
  const Kite::Color saved_color = graphics->GetColor();
  const bool through_3d = drawing_through_3d();
  for (int i = 0; i < live_count_; ++i) draw_particle(graphics, particles_[i], through_3d);
  graphics->SetColor(saved_color);
  graphics->SetColorizeImages(false);
  graphics->SetDrawMode(saved_mode);
}

void ParticleEmitter::draw_particle(Kite::Graphics* graphics, const Particle& p, bool through_3d) {
  graphics->SetColor(packed_color(p.color));
  // The angle is worked out afresh from the current spin and age, not summed up over the steps:
  // spin 2 at age 0.5 gives 1 radian.
  const float rotation = p.spin * p.age;
  if (through_3d) {
    Kite::Transform transform;
    transform.RotateRad(rotation);
    transform.Scale(p.size, p.size);
    graphics->DrawImageTransform(image_, transform, p.position.x, p.position.y);
    return;
  }
  // The software path draws every particle at the image's own size.
  const float half = static_cast<float>(image_->GetWidth()) * 0.5f;
  const int centre = Kite::TruncateToInt(half);
  graphics->DrawImageRotated(image_, Kite::TruncateToInt(p.position.x - half), Kite::TruncateToInt(p.position.y - half),
                             rotation, centre, centre, nullptr);
}

}  // namespace corva::kite
